/*
 * Takes a start from the command line to a file system that is set up. readCommandLine() has to
 * come first and return -1, because it replaces options.assetsDir with the folder that was found,
 * and configureStorage() makes that folder the search path. Its other results are exit codes: 0
 * after help or version, 2 after an error.
 */
#include "desktop/ProgramStart.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/AssetsFolder.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameApplication.h"

int readCommandLine(int argc, char** argv, Options& options, InputScript& script) {
    std::string error;
    if (!Options::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    // Help and version are answered before the script, the screenshot folder and the assets are
    // looked at, so they work where those are missing.
    if (options.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("poprush " POPRUSH_VERSION);
        return 0;
    }
    if (!options.scriptPath.empty() && !script.load(options.scriptPath, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    if (!options.screenshotDir.empty()) {
        std::filesystem::create_directories(options.screenshotDir, ec);
        // create_directories() also returns false for a folder that already exists, so ec is what
        // tells a failure.
        if (ec) {
            std::fprintf(stderr, "poprush: cannot make \"%s\": %s\n", options.screenshotDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }
    options.assetsDir =
        AssetsFolder::locate(options.assetsDir, AssetsFolder::programDirectory(), error);
    if (options.assetsDir.empty()) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    return -1;
}

void configureStorage(const Options& options) {
    GameApplication::nameStorage();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({options.assetsDir});
    if (!options.dataDir.empty()) {
        files->setWritablePath(options.dataDir);
    }
    if (options.seedTime) {
        engine::fixWallClock(*options.seedTime);
    }
}
