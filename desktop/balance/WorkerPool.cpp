/*
 * Runs the parent's side of a balance run: it forks workers, gives each one play index at a time
 * over a socket pair, and gathers their answers as outcomes. wait() drives it all: it polls the
 * channels, reads answers, buries workers that died or ran past their deadline, and only then
 * replaces them. m_next is the next play not yet handed out and moves only forward, so a play that
 * fails is reported and not tried again.
 */
#include "desktop/balance/WorkerPool.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "desktop/balance/BalanceWorker.h"

namespace {

// How long a worker told that there are no more plays may take to end before it is killed.
constexpr auto kEndGrace = std::chrono::seconds(5);

// Puts a status filled in by waitpid() into words. The signal case comes first, since an exit code
// means something only for a process that exited by itself.
std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return "its worker was killed by signal " + std::to_string(signal) + " (" +
               strsignal(signal) + ")";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWorkerCannotStart) {
        return "its worker could not start the game";
    }
    return "its worker ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

WorkerPool::WorkerPool(const std::vector<PlannedPlay>& plan, const Options& options, int jobs,
                       const std::string& workDir, double timeoutSeconds)
    : m_plan(plan),
      m_options(options),
      m_jobs(std::max(1, jobs)),
      m_workDir(workDir),
      m_timeout(static_cast<long>(timeoutSeconds * 1000)) {
    // Each successful spawn() also hands out a play and so advances m_next: with 3 plays and 8
    // jobs the loop ends after 3 workers.
    while (static_cast<int>(m_workers.size()) < m_jobs && m_next < m_plan.size() && spawn()) {
    }
}

WorkerPool::~WorkerPool() {
    stop();
}

// The child closes the parent's ends of the other workers, so that each worker sees the end
// of its input when the parent closes it, and dies with the parent.
bool WorkerPool::spawn() {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        std::perror("poprush: balance: socketpair");
        m_cannotStart = true;
        return false;
    }
    // The number counts every worker ever started, so a replacement gets a new folder: after
    // worker-0 to worker-7, the next is worker-8.
    const std::string dataDir = m_workDir + "/worker-" + std::to_string(m_started++);
    const pid_t parent = ::getpid();
    // Output still buffered here would be copied into the child, which could then write it a
    // second time.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("poprush: balance: fork");
        ::close(ends[0]);
        ::close(ends[1]);
        m_cannotStart = true;
        return false;
    }
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took effect, no death signal would come, but the child
        // would already have another parent.
        if (::getppid() != parent) {
            ::_exit(EXIT_FAILURE);
        }
        for (const Worker& other : m_workers) {
            ::close(other.channel);
        }
        ::close(ends[0]);
        ::_exit(runBalanceWorker(m_plan, ends[1], m_options, dataDir));
    }
    ::close(ends[1]);
    Worker worker;
    worker.pid = pid;
    worker.channel = ends[0];
    m_workers.push_back(worker);
    // The play must go to the stored copy, not to the local `worker`, since handOut() records the
    // play and its deadline in it.
    handOut(m_workers.back());
    return true;
}

// A play that cannot be sent stays with its worker, whose death is then seen and reported.
void WorkerPool::handOut(Worker& worker) {
    // Closing only the sending direction tells the worker that its input has ended, while its exit
    // can still be seen as the end of the channel.
    if (m_next >= m_plan.size()) {
        ::shutdown(worker.channel, SHUT_WR);
        return;
    }
    worker.play = m_next++;
    worker.deadline = Clock::now() + m_timeout;
    sendAll(worker.channel, std::to_string(*worker.play) + "\n");
}

// Takes one read's worth of bytes, which may hold part of a line or several lines. An unfinished
// line stays in `pending` until a later read brings its line end.
void WorkerPool::readAnswers(Worker& worker, std::vector<Outcome>& outcomes) {
    char buffer[4096];
    ssize_t n = ::read(worker.channel, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    // The end of the stream means that the worker has closed its end, so it is reaped here for its
    // exit status.
    if (n <= 0) {
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        // Once set, this flag stays set: isFinished() then returns true and replaceDead() starts
        // no more workers.
        m_cannotStart =
            m_cannotStart || (WIFEXITED(status) && WEXITSTATUS(status) == kWorkerCannotStart);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        worker.pid = -1;
        // Status 0 with no play in hand is the normal end after the last play and gives no
        // outcome; status 0 with a play still held counts as a crash.
        if (worker.play || !clean) {
            bury(worker, "crashed: " + describeStatus(status), outcomes);
        } else {
            bury(worker, "", outcomes);
        }
        return;
    }
    worker.pending.append(buffer, static_cast<size_t>(n));
    for (size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
        WorkerAnswer answer;
        const bool read = readWorkerAnswer(worker.pending.substr(0, end), answer);
        worker.pending.erase(0, end + 1);
        // Each worker holds at most one play, so an answer for another index, or one with no play
        // outstanding, means the two sides no longer agree. The channel is closed by bury(), so
        // reading must stop.
        if (!read || !worker.play || answer.index != *worker.play) {
            bury(worker, "failed: its worker answered out of turn", outcomes);
            return;
        }
        outcomes.push_back({worker.play, answer.ok, answer.text});
        // Cleared before handOut(), which leaves it unset when the plan is used up; the worker
        // then has no deadline and may end without being reported.
        worker.play.reset();
        handOut(worker);
    }
}

// Kills the worker if it still runs, reports its play (or its death between plays when
// `why` is not empty) and marks it for replacing.
void WorkerPool::bury(Worker& worker, const std::string& why, std::vector<Outcome>& outcomes) {
    // The pid is -1 when readAnswers() has already reaped the worker. Passing -1 to kill() would
    // signal every process that the user may signal.
    if (worker.pid > 0) {
        ::kill(worker.pid, SIGKILL);
        ::waitpid(worker.pid, nullptr, 0);
        worker.pid = -1;
    }
    if (!why.empty()) {
        outcomes.push_back({worker.play, false, why});
    }
    ::close(worker.channel);
    // The entry is only marked, not erased, because wait() is still going through m_workers by
    // index when this runs.
    worker.channel = -1;
}

void WorkerPool::replaceDead() {
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(),
                                   [](const Worker& w) { return w.channel < 0; }),
                    m_workers.end());
    while (!m_cannotStart && static_cast<int>(m_workers.size()) < m_jobs &&
           m_next < m_plan.size() && spawn()) {
    }
}

// Shortens the wait to the nearest deadline, so that a hung worker is noticed on time even if
// `seconds` is long.
int WorkerPool::pollTimeoutMs(double seconds) const {
    auto wait = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    const Clock::time_point now = Clock::now();
    for (const Worker& worker : m_workers) {
        if (worker.play) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(worker.deadline - now);
            // The cast drops fractions: 12.7 ms left becomes 12, and the added 1 makes the poll
            // last 13 ms, past the deadline and not just short of it.
            wait = std::min(wait, left + std::chrono::milliseconds(1));
        }
    }
    // A deadline already past gives a negative wait, which poll() would take as no time limit at
    // all.
    return static_cast<int>(std::max<long>(0, wait.count()));
}

void WorkerPool::wait(double seconds, std::vector<Outcome>& outcomes) {
    std::vector<pollfd> polled;
    // Entry i of `polled` belongs to m_workers[i], which holds because workers are added and
    // removed only in replaceDead() at the end.
    for (const Worker& worker : m_workers) {
        polled.push_back({worker.channel, POLLIN, 0});
    }
    if (::poll(polled.data(), polled.size(), pollTimeoutMs(seconds)) > 0) {
        for (size_t i = 0; i < polled.size(); ++i) {
            if (polled[i].revents != 0 && m_workers[i].channel >= 0) {
                readAnswers(m_workers[i], outcomes);
            }
        }
    }
    // Deadlines are checked after the answers are read, so a result already read is kept and its
    // worker's next play has a new deadline.
    const Clock::time_point now = Clock::now();
    const long limit = static_cast<long>(m_timeout.count() / 1000);
    for (Worker& worker : m_workers) {
        if (worker.channel >= 0 && worker.play && now >= worker.deadline) {
            bury(worker,
                 "hung: no result after " + std::to_string(limit) + " s; its worker was killed",
                 outcomes);
        }
    }
    replaceDead();
}

bool WorkerPool::isFinished() const {
    if (m_cannotStart) {
        return true;
    }
    // Handing out the last play is not enough; its worker must also have answered or been buried.
    return m_next >= m_plan.size() &&
           std::none_of(m_workers.begin(), m_workers.end(),
                        [](const Worker& w) { return w.play.has_value(); });
}

void WorkerPool::stop() {
    // All workers are told to end before any is waited for, so they finish side by side and share
    // one grace period.
    for (Worker& worker : m_workers) {
        ::shutdown(worker.channel, SHUT_WR);
    }
    const Clock::time_point giveUp = Clock::now() + kEndGrace;
    for (Worker& worker : m_workers) {
        // waitpid() returns 0 while the worker still runs, so this checks every 5 ms until it ends
        // or the grace period is over.
        while (::waitpid(worker.pid, nullptr, WNOHANG) == 0) {
            if (Clock::now() >= giveUp) {
                ::kill(worker.pid, SIGKILL);
                ::waitpid(worker.pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::close(worker.channel);
    }
    // With the list empty, the destructor's call after an explicit stop() does nothing.
    m_workers.clear();
}
