/*
 * Plays levels on request in a worker: each line read from the channel is a play's index in the
 * plan, and each answer is one line with that index and either a row or an error. The game is
 * started once and then serves every request until the channel ends. The writer and the reader of
 * the answers must keep to the same format.
 */
#include "desktop/balance/BalanceWorker.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "desktop/ProgramHost.h"
#include "desktop/ProgramStart.h"
#include "desktop/balance/LevelRun.h"
#include "engine/base/Log.h"

namespace {

// Reads the next line of `fd` into `line`, keeping what follows it in `pending`; false at
// the end of the input.
bool readLine(int fd, std::string& pending, std::string& line) {
    // A read may bring part of a line or several at once: if 3 and 4 arrive together on two lines,
    // this call gives 3 and pending keeps 4 for the next. A last piece without a line end is
    // dropped.
    for (;;) {
        size_t end = pending.find('\n');
        if (end != std::string::npos) {
            line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return true;
        }
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<size_t>(n));
    }
}

// A worker's records folder is its own, and it plays without a display.
class WorkerHost : public ProgramHost {
public:
    int holdDataFolder(const std::string&) override { return -1; }
    bool startsHeadless(const Options&) const override { return true; }
};

}  // namespace

std::string workerAnswer(size_t index, const std::optional<PlayRow>& row) {
    if (row) {
        return std::to_string(index) + " ok " + toCsvLine(*row) + "\n";
    }
    return std::to_string(index) + " error the level showed no result\n";
}

bool sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        // A send may take only part of the text, so the loop goes on from where it stopped.
        // MSG_NOSIGNAL makes a closed far end return an error instead of raising SIGPIPE.
        ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool readWorkerAnswer(const std::string& line, WorkerAnswer& answer) {
    size_t space = line.find(' ');
    if (space == std::string::npos || space == 0) {
        return false;
    }
    char* end = nullptr;
    answer.index = std::strtoul(line.c_str(), &end, 10);
    // The number must end exactly at the first space: "12 ok ..." passes, "12x ok ..." doesn't.
    if (end != line.c_str() + space) {
        return false;
    }
    std::string rest = line.substr(space + 1);
    for (const char* word : {"ok ", "error "}) {
        if (rest.rfind(word, 0) == 0) {
            answer.ok = word[0] == 'o';
            answer.text = rest.substr(std::string(word).size());
            return true;
        }
    }
    return false;
}

int runBalanceWorker(const std::vector<PlannedPlay>& plan, int channel, const Options& options,
                     const std::string& dataDir) {
    // A tap or two a second of log lines, in thousands of plays, would be most of the work.
    engine::setLogEnabled(false);
    Options worker = options;
    worker.dataDir = dataDir;
    // Turns sound off as well, since ProgramStart asks for it only when frames are drawn.
    worker.noDraw = true;
    ProgramStart program(worker);
    WorkerHost host;
    if (program.start(host) >= 0) {
        return kWorkerCannotStart;
    }
    std::string pending;
    for (std::string line; readLine(channel, pending, line);) {
        char* end = nullptr;
        unsigned long index = std::strtoul(line.c_str(), &end, 10);
        // Rejects a line with no number, with anything after it, or with an index past the plan,
        // since plan[index] is read next.
        if (end == line.c_str() || *end != '\0' || index >= plan.size()) {
            return EXIT_FAILURE;
        }
        if (!sendAll(channel,
                     workerAnswer(index, playLevel(plan[index], program.getNavigation())))) {
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
