#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "engine/base/Size.h"

/// What the command line asked for.
struct Options {
    bool headless = false;
    /// Frames of 1/60 s to run; unset runs a window until it is closed, and a headless
    /// run until its script ends (the menus and one level, 2400 frames, without a script).
    std::optional<long> frames;
    std::string scriptPath;
    /// Where the bot's taps are written as a script, in whole design units ("" for nowhere).
    std::string recordPath;
    std::string screenshotDir;
    /// Saves a screenshot after every `every`-th frame (and after the last one).
    long every = 0;
    bool bot = false;
    /// How the bot plays a level: one of BotPolicy::names(); unset, the greedy policy for
    /// --bot and every policy for --balance.
    std::optional<std::string> policy;
    /// Steps the game without drawing a picture: no window, no renderer, no sound device.
    bool noDraw = false;
    /// A level to start on, in its game scene without the menus; a headless run ends
    /// with the level's result and, with --bot, prints the play's row.
    std::optional<int> mode;
    std::optional<int> level;
    /// A window run keeps showing its last frame after --frames or the script ended.
    bool hold = false;
    /// Logs every touch step with its window and design position.
    bool traceInput = false;
    /// Prints a line on standard output once the first frame is presented (start-up timing).
    bool reportFirstFrame = false;
    /// In a browser: frames run only when the page asks for them, 1/60 s each (tests).
    bool pageSteps = false;
    std::string dataDir;
    std::string assetsDir;
    std::optional<std::time_t> seedTime;
    /// The size in pixels of what is drawn on: the offscreen picture of a headless run, and
    /// the page's canvas in a browser.
    engine::Size canvasSize{480, 800};
    bool help = false;
    bool version = false;

    /// Plays every level (or those of `mode`, or `level` of it) with the bots instead.
    bool balance = false;
    /// Plays per level and bot, at most kMostPlays (the seeds of a level count up to it).
    long plays = 20;
    static constexpr long kMostPlays = 100000;
    /// Worker processes; unset means one per core.
    std::optional<long> jobs;
    std::string outDir = "balance";
    /// Seconds of wall time after which a play counts as hung.
    long playTimeout = 30;

    /// Reads `argv`; returns false with a message naming the bad argument in `error`.
    static bool parse(int argc, const char* const* argv, Options& options, std::string& error);
    /// The text --help prints.
    static std::string usage();
};
