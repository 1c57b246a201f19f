#pragma once

#include <optional>

#include "desktop/GameRuntime.h"
#include "desktop/InputScript.h"
#include "desktop/Options.h"
#include "engine/backend/sdl/SdlSession.h"

class Navigation;
class ProgramHost;

/// The one start of the program, in a window, headless, in a browser page and in a balance
/// worker alike, in this order: the command line; the storage (the assets, the data folder,
/// the wall clock's seed); the data folder kept to this game, the host's way; SDL; then the
/// game's services and the application on its start screen. What differs is the host's
/// (ProgramHost), which then runs the frames: the window loop, the headless frame driver,
/// the page's frame callback.
///
///     ProgramStart program;
///     int code = program.readCommandLine(argc, argv);
///     if (code < 0) code = program.start(host);
///     return code >= 0 ? code : host.run(program);
class ProgramStart {
public:
    /// A start with `options` (a command line's, once read).
    explicit ProgramStart(Options options = {}) : m_options(std::move(options)) {}
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    /// Reads the command line into getOptions() and the script it names into getScript(),
    /// makes the screenshot folder and finds the assets; returns the exit code to stop with
    /// (help, version, or a plain error on standard error), or -1 to go on.
    int readCommandLine(int argc, char** argv);
    /// Starts the game for `host`: sets up the storage, lets the host hold the data folder,
    /// starts SDL (without a display when the host says so or SDL finds none) and the game,
    /// with sound unless nothing is drawn; returns the exit code to stop with, or -1 when the
    /// game runs.
    int start(ProgramHost& host);

    const Options& getOptions() const { return m_options; }
    const InputScript& getScript() const { return m_script; }
    /// Whether the game runs without a display: as the host asked, or for want of one.
    bool isHeadless() const { return m_headless; }
    /// Returns the moves between the running game's screens (owned by the game).
    Navigation& getNavigation() { return m_runtime->getNavigation(); }

private:
    void setUpStorage() const;

    Options m_options;
    InputScript m_script;
    bool m_headless = false;
    // SDL is stopped after the game that runs on it.
    std::optional<engine::SdlSession> m_session;
    std::optional<GameRuntime> m_runtime;
};
