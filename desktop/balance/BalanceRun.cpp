/*
 * Plays a whole plan of levels through a pool of workers and turns the outcomes into two tables
 * and a closing line of figures. Each outcome goes through take(), which files its row under the
 * play's index in the plan, so the tables come out in plan order however the workers finish. A
 * failed play is counted and noted but doesn't stop the run; it leaves its slot empty and makes
 * the exit status 1.
 */
#include "desktop/balance/BalanceRun.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "desktop/balance/BalancePlan.h"
#include "desktop/balance/BalanceProgress.h"
#include "desktop/balance/BalanceSummary.h"
#include "desktop/balance/WorkerPool.h"

namespace fs = std::filesystem;

namespace {

double cpuSecondsOf(const rusage& usage) {
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The processor time of this process and of every worker it has reaped.
double cpuSecondsSoFar() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return cpuSecondsOf(self) + cpuSecondsOf(children);
}

std::string describePlay(const PlannedPlay& play) {
    return "mode " + std::to_string(play.mode) + " level " + std::to_string(play.level) + " bot " +
           play.policy + " seed " + std::to_string(play.seed);
}

std::string replayCommand(const PlannedPlay& play) {
    return "poprush --headless --no-draw --bot --policy " + play.policy + " --mode " +
           std::to_string(play.mode) + " --level " + std::to_string(play.level) + " --seed-time " +
           std::to_string(play.seed);
}

// Where the workers keep their records: $TMPDIR when set, else memory (/dev/shm) where
// there is such a folder, since every play ends with a few synced writes that a disk makes
// slow; else the system's temporary folder.
fs::path scratchFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    std::error_code ec;
    // An empty TMPDIR counts as unset. The folder must also be writable, or mkdtemp() would fail
    // there.
    if ((!tmpdir || !*tmpdir) && fs::is_directory("/dev/shm", ec) &&
        ::access("/dev/shm", W_OK) == 0) {
        return "/dev/shm";
    }
    return fs::temp_directory_path(ec);
}

// A folder of its own for the workers' records, or "" with a message.
std::string makeWorkDir() {
    std::string pattern = (scratchFolder() / "poprush-balance-XXXXXX").string();
    // mkdtemp() replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "poprush: balance: cannot make a folder for the workers' records\n");
        return "";
    }
    return pattern;
}

bool writeTable(const fs::path& path, const std::string& header,
                const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::trunc);
    out << header << '\n';
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    // Closing flushes what is still buffered, so a full disk shows up in the test that follows.
    out.close();
    if (!out) {
        std::fprintf(stderr, "poprush: balance: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The rows of the plays that gave one, in the plan's order, and what failed.
struct Collected {
    // One slot per play of the plan, empty until its row arrives and for good if the play fails.
    std::vector<std::optional<PlayRow>> rows;
    long done = 0;
    long failed = 0;
};

// Files one outcome. done counts plays that ended either way, while failed also counts workers
// lost between plays, which belong to no play: one good play, one crashed play and one such loss
// give done 2 and failed 2.
void take(const WorkerPool::Outcome& outcome, const std::vector<PlannedPlay>& plan,
          Collected& collected, BalanceProgress& progress) {
    PlayRow row;
    // An outcome marked ok still counts as failed if its text doesn't parse as a row.
    if (outcome.play && outcome.ok && fromCsvLine(outcome.text, row)) {
        collected.rows[*outcome.play] = row;
        ++collected.done;
        return;
    }
    ++collected.failed;
    if (!outcome.play) {
        progress.note("poprush: balance: a worker between plays " + outcome.text);
        return;
    }
    ++collected.done;
    const PlannedPlay& play = plan[*outcome.play];
    progress.note("poprush: balance: play " + describePlay(play) + " " + outcome.text +
                  "\n  replay it with: " + replayCommand(play));
}

// Failed plays are left out, so the level figures cover only the plays that gave a row. If
// plays.csv can't be written, levels.csv isn't tried.
bool writeTables(const fs::path& dir, const Collected& collected) {
    std::vector<PlayRow> rows;
    std::vector<std::string> playLines;
    for (const std::optional<PlayRow>& row : collected.rows) {
        if (row) {
            rows.push_back(*row);
            playLines.push_back(toCsvLine(*row));
        }
    }
    std::vector<std::string> levelLines;
    for (const LevelSummary& summary : summarise(rows)) {
        levelLines.push_back(toCsvLine(summary));
    }
    return writeTable(dir / "plays.csv", playCsvHeader(), playLines) &&
           writeTable(dir / "levels.csv", levelCsvHeader(), levelLines);
}

}  // namespace

int runBalance(const Options& options) {
    const std::vector<PlannedPlay> plan = balancePlan(options);
    std::error_code ec;
    fs::create_directories(options.outDir, ec);
    const std::string workDir = makeWorkDir();
    if (ec || workDir.empty()) {
        std::fprintf(stderr, "poprush: balance: cannot make \"%s\"\n", options.outDir.c_str());
        return 1;
    }
    // hardware_concurrency() may return 0 when the count is unknown; one worker is asked for then.
    const int jobs =
        static_cast<int>(options.jobs.value_or(std::max(1u, std::thread::hardware_concurrency())));
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    BalanceProgress progress(static_cast<long>(plan.size()), stderr, ::isatty(STDERR_FILENO));
    Collected collected;
    collected.rows.resize(plan.size());
    bool cannotStart = false;
    {
        // The enclosing block ends the pool's life before the records folder is removed and the
        // processor time is read; RUSAGE_CHILDREN counts only children already waited for.
        WorkerPool pool(plan, options, jobs, workDir, static_cast<double>(options.playTimeout));
        std::vector<WorkerPool::Outcome> outcomes;
        while (!pool.isFinished()) {
            outcomes.clear();
            pool.wait(0.1, outcomes);
            for (const WorkerPool::Outcome& outcome : outcomes) {
                take(outcome, plan, collected, progress);
            }
            // Called on each pass, with or without new outcomes, so that the rate and the time
            // left keep up.
            progress.update(collected.done, collected.failed, elapsed());
        }
        cannotStart = pool.cannotStart();
    }
    progress.finish(collected.done, collected.failed, elapsed());
    fs::remove_all(workDir, ec);
    // The tables are written even after failures, so the good rows aren't lost.
    const bool written = writeTables(options.outDir, collected);
    const double wall = elapsed();
    const double cpu = cpuSecondsSoFar();
    // 1200 plays in 60 s of processor time show as 20 plays per processor second; the test on cpu
    // avoids a division by zero.
    std::printf(
        "poprush: balance: %ld plays (%ld failed) in %.1f s, %.1f s of processor time: "
        "%.0f plays per processor second, %d workers\n",
        collected.done, collected.failed, wall, cpu, cpu > 0 ? collected.done / cpu : 0, jobs);
    if (cannotStart) {
        std::fprintf(stderr, "poprush: balance: the workers could not start the game\n");
    }
    if (written) {
        std::printf("poprush: balance: wrote %s and %s\n",
                    (fs::path(options.outDir) / "plays.csv").c_str(),
                    (fs::path(options.outDir) / "levels.csv").c_str());
    }
    return collected.failed == 0 && !cannotStart && written ? 0 : 1;
}
