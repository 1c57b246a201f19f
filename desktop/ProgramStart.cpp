/*
 * Brings the program from its arguments to a running game in two steps that share the options: one
 * checks the command line and prepares what it names, the other sets up storage, SDL and the game.
 * Both return -1 to go on and 0 or more to stop. A caller with ready options can skip the first
 * step if their assets folder is already settled.
 */
#include "desktop/ProgramStart.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/AssetsFolder.h"
#include "desktop/ProgramHost.h"
#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileUtils.h"
#include "game/app/GameApplication.h"

int ProgramStart::readCommandLine(int argc, char** argv) {
    std::string error;
    if (!Options::parse(argc, argv, m_options, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    if (m_options.help) {
        std::fputs(Options::usage().c_str(), stdout);
        return 0;
    }
    if (m_options.version) {
        std::puts("poprush " POPRUSH_VERSION);
        return 0;
    }
    if (!m_options.scriptPath.empty() && !m_script.load(m_options.scriptPath, error)) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    std::error_code ec;
    if (!m_options.screenshotDir.empty()) {
        std::filesystem::create_directories(m_options.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "poprush: cannot make \"%s\": %s\n",
                         m_options.screenshotDir.c_str(), ec.message().c_str());
            return 2;
        }
    }
    // The folder found replaces the one asked for, since setUpStorage() later searches
    // m_options.assetsDir; an empty result stops the start.
    m_options.assetsDir =
        AssetsFolder::locate(m_options.assetsDir, AssetsFolder::programDirectory(), error);
    if (m_options.assetsDir.empty()) {
        std::fprintf(stderr, "poprush: %s\n", error.c_str());
        return 2;
    }
    return -1;
}

int ProgramStart::start(ProgramHost& host) {
    setUpStorage();
    // The path is asked for after setUpStorage(), so that it reflects a data folder from the
    // options. A host that refuses stops the run before SDL starts.
    const int code = host.holdDataFolder(engine::FileUtils::getInstance()->locateWritablePath());
    if (code >= 0) {
        return code;
    }
    m_headless = host.startsHeadless(m_options);
    m_session.emplace(m_headless);
    if (!m_session->isStarted()) {
        return 1;
    }
    // Updating m_headless keeps isHeadless() true to what happened, not to what the host asked.
    if (!m_headless && !m_session->hasDisplay()) {
        engine::log("poprush: SDL found no display (driver \"%s\"), running headless",
                    m_session->getVideoDriver().c_str());
        m_headless = true;
    }
    // A run without drawing is a run without sound too: no device, no mixing thread.
    m_runtime.emplace(!m_options.noDraw);
    return -1;
}

// The data folder is the game's own unless the options name one; the wall clock is fixed
// at its seed when they give one.
void ProgramStart::setUpStorage() const {
    GameApplication::nameStorage();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setSearchPaths({m_options.assetsDir});
    if (!m_options.dataDir.empty()) {
        files->setWritablePath(m_options.dataDir);
    }
    // Tests whether a seed was given, not its value, so a seed of 0 fixes the clock too.
    if (m_options.seedTime) {
        engine::fixWallClock(*m_options.seedTime);
    }
}
