#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/PlayRow.h"

/// The worker processes of a balance run, seen from the parent: each is forked with the
/// plan, handed one play at a time, and answers with the play's row. A worker that dies
/// (a crash) or keeps a play past the time limit (a hang; it is killed) fails that play
/// and is replaced, so the run goes on. The parent must have no other threads.
///
///     WorkerPool pool(plan, options, 8, workDir, 30);
///     while (!pool.isFinished()) pool.wait(0.1, outcomes);
class WorkerPool {
public:
    /// One play that ended, well or not; or a worker that ended without a play.
    struct Outcome {
        /// The play's index in the plan; unset for a worker that died between plays.
        std::optional<size_t> play;
        bool ok = false;
        /// The row's CSV line, or what went wrong.
        std::string text;
    };

    /// Starts up to `jobs` workers for `plan` (kept by reference), each starting the game
    /// as the run's `options` (kept by reference) say, with a records folder of its own
    /// under `workDir`; a play taking over `timeoutSeconds` of wall time counts as hung.
    WorkerPool(const std::vector<PlannedPlay>& plan, const Options& options, int jobs,
               const std::string& workDir, double timeoutSeconds);
    /// Lets every worker finish and reaps it, killing (by its pid) any that does not end.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Waits up to `seconds` for answers and for workers that die or hang, appending what
    /// ended to `outcomes`.
    void wait(double seconds, std::vector<Outcome>& outcomes);
    /// Whether every play has ended, or the workers cannot start the game at all.
    bool isFinished() const;
    /// Whether a worker ended because it could not start the game (the run cannot go on).
    bool cannotStart() const { return m_cannotStart; }
    /// Stops every worker and waits for it; afterwards the CPU time of all is counted in
    /// RUSAGE_CHILDREN.
    void stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Worker {
        pid_t pid = -1;
        int channel = -1;  // the parent's end of a socket pair: plays out, answers in
        std::string pending;
        std::optional<size_t> play;
        Clock::time_point deadline;
    };

    bool spawn();
    void handOut(Worker& worker);
    void readAnswers(Worker& worker, std::vector<Outcome>& outcomes);
    void bury(Worker& worker, const std::string& why, std::vector<Outcome>& outcomes);
    void replaceDead();
    int pollTimeoutMs(double seconds) const;

    const std::vector<PlannedPlay>& m_plan;
    const Options& m_options;
    int m_jobs;
    std::string m_workDir;
    std::chrono::milliseconds m_timeout;
    std::vector<Worker> m_workers;
    size_t m_next = 0;
    int m_started = 0;
    bool m_cannotStart = false;
};
