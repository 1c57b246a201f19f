/*
 * Turns the command line into an Options value and refuses what cannot work. parse() walks the
 * arguments once: flags are set directly, while options with a value go through the table in
 * valueOptions(), whose readers check and store the text. The names met on the way are kept for
 * checkCombination(), which runs after the walk, so the order of the options does not matter to
 * it. The first problem ends the parse with a message, and options may then be partly filled.
 */
#include "desktop/Options.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "desktop/bots/Policies.h"
#include "game/state/ModeType.h"

namespace {

// Reads the whole of text as a decimal number of at least minimum, and writes value only on
// success. With minimum 1, "12" gives 12, while "0" is too small and "12x" is refused because end
// stops at the x.
bool parseLong(const std::string& text, long minimum, long& value) {
    // strtol() reads empty text as 0 with end on the terminator, which would pass the test below
    // when minimum is 0, as it is for --seed-time.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol() sets errno for a number out of the range of long but never clears it, so a leftover
    // error would make a good number fail.
    errno = 0;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < minimum) {
        return false;
    }
    value = parsed;
    return true;
}

// Takes a small x between two sides of 1 to 8192, and leaves size alone when it fails. For
// "480x800" the x is at 3, so the parts are "480" and "800"; "480x800x2" fails because its second
// part, "800x2", is no number.
bool parseSize(const std::string& text, engine::Size& size) {
    size_t x = text.find('x');
    long w = 0, h = 0;
    // The test for a missing x has to come first: npos + 1 wraps to 0, so both parts of "480"
    // would be the whole text and it would pass as 480 by 480.
    if (x == std::string::npos || !parseLong(text.substr(0, x), 1, w) ||
        !parseLong(text.substr(x + 1), 1, h) || w > 8192 || h > 8192) {
        return false;
    }
    size = engine::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

using ValueReader = std::function<bool(Options&, const std::string&)>;

/// Options that take a value, with the reader that stores it.
const std::map<std::string, ValueReader>& valueOptions() {
    // Built on the first call and kept, so that the iterators parse() gets from separate calls
    // belong to the same map and can be compared.
    static const std::map<std::string, ValueReader> readers = {
        {"--frames",
         [](Options& o, const std::string& v) {
             // Some readers store the number before they report on it, here 0 for bad text. The
             // stored value is not used, because parse() stops on false and readCommandLine() then
             // returns an exit code.
             long n = 0;
             bool ok = parseLong(v, 1, n);
             o.frames = n;
             return ok;
         }},
        {"--script",
         [](Options& o, const std::string& v) {
             o.scriptPath = v;
             return !v.empty();
         }},
        {"--record",
         [](Options& o, const std::string& v) {
             o.recordPath = v;
             return !v.empty();
         }},
        {"--screenshot-dir",
         [](Options& o, const std::string& v) {
             o.screenshotDir = v;
             return !v.empty();
         }},
        {"--every", [](Options& o, const std::string& v) { return parseLong(v, 1, o.every); }},
        {"--data-dir",
         [](Options& o, const std::string& v) {
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets-dir",
         [](Options& o, const std::string& v) {
             o.assetsDir = v;
             return !v.empty();
         }},
        {"--seed-time",
         [](Options& o, const std::string& v) {
             // Zero is a valid time here, and configureStorage() still fixes the clock to it,
             // since it tests whether seedTime is set and not its value.
             long t = 0;
             bool ok = parseLong(v, 0, t);
             o.seedTime = static_cast<std::time_t>(t);
             return ok;
         }},
        {"--size", [](Options& o, const std::string& v) { return parseSize(v, o.canvasSize); }},
        {"--policy",
         [](Options& o, const std::string& v) {
             o.policy = v;
             // The policy is made only to find out whether the name is known and is dropped at
             // once, so a misspelt name is reported before any play starts.
             return makePolicy(v, 0) != nullptr;
         }},
        {"--mode",
         [](Options& o, const std::string& v) {
             long m = 0;
             bool ok = parseLong(v, 1, m) && levelsInMode(static_cast<int>(m)) > 0;
             o.mode = static_cast<int>(m);
             return ok;
         }},
        {"--level",
         [](Options& o, const std::string& v) {
             long l = 0;
             // Only the lower bound can be checked here, because --mode may come later on the
             // line, as in --level 3 --mode 2. checkCombination() compares the level with the
             // mode's count.
             bool ok = parseLong(v, 1, l);
             o.level = static_cast<int>(l);
             return ok;
         }},
        {"--plays",
         [](Options& o, const std::string& v) {
             // playSeed() sets levels kMostPlays apart and adds the play's number, so with more
             // plays the seeds of one level would run into those of the next.
             return parseLong(v, 1, o.plays) && o.plays <= Options::kMostPlays;
         }},
        {"--jobs",
         [](Options& o, const std::string& v) {
             long j = 0;
             bool ok = parseLong(v, 1, j) && j <= 256;
             o.jobs = j;
             return ok;
         }},
        {"--out",
         [](Options& o, const std::string& v) {
             o.outDir = v;
             return !v.empty();
         }},
        {"--play-timeout",
         [](Options& o, const std::string& v) { return parseLong(v, 1, o.playTimeout); }},
    };
    return readers;
}

// The options that only a balance run reads, and those that it cannot take.
const std::vector<std::string> kBalanceOnly = {"--plays", "--jobs", "--out", "--play-timeout"};
const std::vector<std::string> kNotWithBalance = {"--bot",    "--script",         "--record",
                                                  "--frames", "--seed-time",      "--data-dir",
                                                  "--hold",   "--screenshot-dir", "--every"};
const std::vector<std::string> kNotWithNoDraw = {"--screenshot-dir", "--every", "--hold", "--size"};

// Searches in the order of names, not of the command line: --balance --frames 5 --bot puts "--bot"
// in which, as that stands first in kNotWithBalance. Without a match, which is unchanged.
bool anyGiven(const std::vector<std::string>& given, const std::vector<std::string>& names,
              std::string& which) {
    for (const std::string& name : names) {
        for (const std::string& arg : given) {
            if (arg == name) {
                which = name;
                return true;
            }
        }
    }
    return false;
}

// Options that make sense alone but not together; `given` lists the options named.
bool checkCombination(const Options& o, const std::vector<std::string>& given, std::string& error) {
    // The tests form one chain, so only the first conflict is reported. Some go by the names typed
    // because a value can equal its default: --plays 20 without --balance is refused although
    // plays is 20 anyway.
    std::string which;
    if (o.balance && anyGiven(given, kNotWithBalance, which)) {
        error = "--balance plays by itself and takes no " + which;
    } else if (!o.balance && anyGiven(given, kBalanceOnly, which)) {
        error = which + " belongs to --balance";
    } else if (o.noDraw && anyGiven(given, kNotWithNoDraw, which)) {
        error = "--no-draw draws no picture, so " + which + " has nothing to do";
    } else if (o.level && !o.mode) {
        error = "--level needs --mode";
    } else if (o.mode && o.level && *o.level > levelsInMode(*o.mode)) {
        // The --level reader has already refused anything below 1, so only the upper end is left
        // to check; a level equal to the mode's count is its last and passes.
        error = "mode " + std::to_string(*o.mode) + " has no level " + std::to_string(*o.level);
    } else if (o.mode && !o.level && !o.balance) {
        error = "--mode needs --level (or --balance, to play every level of the mode)";
    } else if (o.policy && !o.bot && !o.balance) {
        error = "--policy chooses how a bot plays: use it with --bot or --balance";
    }
    // Success is read off the message, so error has to be empty when parse() is called;
    // readCommandLine() passes a fresh string.
    return error.empty();
}

}  // namespace

// An option given twice takes its later value, so --plays 5 --plays 7 means 7. --help and
// --version do not end the walk: an unknown option after them is still an error.
bool Options::parse(int argc, const char* const* argv, Options& options, std::string& error) {
    std::vector<std::string> given;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        given.push_back(arg);
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--bot") {
            options.bot = true;
        } else if (arg == "--no-draw") {
            options.noDraw = true;
            options.headless = true;
        } else if (arg == "--balance") {
            options.balance = true;
        } else if (arg == "--hold") {
            options.hold = true;
        } else if (arg == "--trace-input") {
            options.traceInput = true;
        } else if (arg == "--report-first-frame") {
            options.reportFirstFrame = true;
        } else if (arg == "--page-steps") {
            options.pageSteps = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (auto it = valueOptions().find(arg); it != valueOptions().end()) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The next argument is the value whatever it looks like: --out --bot names a folder
            // "--bot". Stepping i past it also keeps it out of given, so checkCombination() does
            // not take it for an option.
            std::string value = argv[++i];
            if (!it->second(options, value)) {
                error = "bad value for " + arg + ": \"" + value + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + arg + "\" (try --help)";
            return false;
        }
    }
    return checkCombination(options, given, error);
}

// The defaults quoted in the text, such as 480x800, 20 plays and 30 seconds, are typed in by hand
// and must change together with the fields of Options. The text ends its own last line, because
// fputs() in readCommandLine() adds no line end.
std::string Options::usage() {
    return "Usage: poprush [options]\n"
           "Plays Pop Rush in a 360 x 600 window at 60 frames per second.\n"
           "\n"
           "  --headless           run without a display: SDL's offscreen video, a software\n"
           "                       renderer and silent audio (also chosen when there is no\n"
           "                       display); frames are 1/60 s of game time each\n"
           "  --frames N           stop after N frames (headless default: until the script\n"
           "                       ends, or 2400 frames, the menus and one level, without a\n"
           "                       script); a window with --frames or --script also steps\n"
           "                       1/60 s a frame\n"
           "  --hold               a window keeps showing the last frame until it is closed\n"
           "  --script FILE        scripted input, one step a line:\n"
           "                         FRAME tap X Y | FRAME down X Y | FRAME move X Y\n"
           "                         FRAME up X Y | FRAME back\n"
           "                       X Y in design units (480 x 800, origin bottom left); a\n"
           "                       step happens after FRAME frames; '#' starts a comment\n"
           "  --screenshot-dir DIR save PNG screenshots in DIR (made if missing): after the\n"
           "                       last frame, and after every K-th frame with --every\n"
           "  --every K            a screenshot every K frames\n"
           "  --size WxH           headless picture size in pixels (default 480x800), also\n"
           "                       the canvas size in a browser\n"
           "  --bot                let a bot play: through the menus, then levels one after\n"
           "                       the other\n"
           "  --policy NAME        how the bot plays a level: greedy (default; a tile of the\n"
           "                       largest group whenever the board takes a tap) or player\n"
           "                       (a random group after 0.3 to 1.2 s, and each prop once)\n"
           "  --record FILE        write the bot's taps to FILE as a script (whole design\n"
           "                       units, each marked '# board' or '# menu'), which --script\n"
           "                       plays again\n"
           "  --mode M --level L   start on level L of mode M (1 to 3), without the menus; a\n"
           "                       headless run ends with the level's result, and with --bot\n"
           "                       prints the play as a CSV row (as --balance writes it)\n"
           "  --no-draw            step the game without drawing or sound, as fast as it\n"
           "                       goes (implies --headless)\n"
           "  --data-dir DIR       keep progress and settings in DIR (default:\n"
           "                       $XDG_DATA_HOME/poprush, else ~/.local/share/poprush)\n"
           "  --assets-dir DIR     load the game's pictures and sounds from DIR (default:\n"
           "                       assets beside the program, else ../share/poprush)\n"
           "  --trace-input        log every touch with its window and design position, and\n"
           "                       every release of the back key (Escape)\n"
           "  --report-first-frame print \"poprush: first frame presented\" on standard output\n"
           "                       as soon as it is (for timing the start-up)\n"
           "  --page-steps         in a browser: run frames of 1/60 s only when the page\n"
           "                       calls poprush_run_frames(N) (for tests)\n"
           "  --seed-time T        use T (seconds since 1970) as the wall clock that seeds\n"
           "                       new boards and the bot, so runs repeat exactly\n"
           "  --version            print the version and stop\n"
           "  --help               show this text\n"
           "\n"
           "Balance runs:\n"
           "  --balance            play every level of every mode with both bots, on every\n"
           "                       core, and write the plays and a summary per level as CSV;\n"
           "                       --mode (and --level) and --policy narrow it down\n"
           "  --plays N            plays per level and bot, each from its own seed (default 20)\n"
           "  --jobs J             worker processes (default: one per core)\n"
           "  --out DIR            where plays.csv and levels.csv go (default: balance)\n"
           "  --play-timeout S     a play still running after S seconds counts as hung: its\n"
           "                       worker is stopped and the run goes on (default 30)\n"
           "\n"
           "In a window: click or touch to tap, Escape is the back key (on the mode choice\n"
           "it closes the game).\n";
}
