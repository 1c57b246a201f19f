#include "tests/harness/TempDataDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace harness {

TempDataDir::TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "poprush-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
    }
    m_path = pattern + "/";

    if (const char* previous = std::getenv("POPRUSH_DATA_DIR")) {
        m_hadDataDir = true;
        m_previousDataDir = previous;
    }
    ::setenv("POPRUSH_DATA_DIR", m_path.c_str(), 1);
    // A store still open on another directory must not decide where this test writes;
    // FileUtils keeps its search paths and only changes its writable directory.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(m_path);
}

TempDataDir::~TempDataDir() {
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (m_hadDataDir) {
        ::setenv("POPRUSH_DATA_DIR", m_previousDataDir.c_str(), 1);
    } else {
        ::unsetenv("POPRUSH_DATA_DIR");
    }
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

}  // namespace harness
