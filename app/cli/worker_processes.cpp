#include "cli/worker_processes.h"

#include "cli/interrupt.h"

#include "support/file_replacement.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

namespace zephlin::cli {
namespace {

using Clock = std::chrono::steady_clock;

// How long a worker that overstayed its time gets to stop on its own.
constexpr auto kGracePeriod = std::chrono::seconds(5);
constexpr int kPollMilliseconds = 100;
// The exit status of a worker whose program could not be started.
constexpr int kExitCannotStart = 127;

// One stream of a worker: what is read from it is passed on a line at a
// time, with the worker's label in front.
struct Stream {
    UniqueFd fd;
    std::FILE* to = nullptr;
    std::string pending;

    void emit(const std::string& label, std::string_view line) const {
        std::fprintf(to, "%s | %.*s\n", label.c_str(), static_cast<int>(line.size()), line.data());
        std::fflush(to);
    }

    // Reads what is there; closes the stream at its end.
    void take(const std::string& label) {
        std::array<char, 4096> chunk{};
        const ssize_t got = read(fd.get(), chunk.data(), chunk.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (got <= 0) {
            if (!pending.empty()) {
                emit(label, pending);
                pending.clear();
            }
            fd.reset();
            return;
        }
        pending.append(chunk.data(), static_cast<std::size_t>(got));
        std::size_t start = 0;
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n', start)) {
            emit(label, std::string_view(pending).substr(start, end - start));
            start = end + 1;
        }
        pending.erase(0, start);
    }
};

struct Worker {
    WorkerEnd end;
    pid_t pid = -1;
    Clock::time_point started;
    std::optional<Clock::time_point> stopSentAt;
    bool reaped = false;
    std::array<Stream, 2> streams; // standard output, standard error

    bool finished() const { return reaped && !streams[0].fd.valid() && !streams[1].fd.valid(); }
};

std::array<UniqueFd, 2> makePipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe");
    }
    return {UniqueFd(ends[0]), UniqueFd(ends[1])};
}

std::string ownExecutable() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0) {
        throw std::system_error(errno, std::generic_category(), "/proc/self/exe");
    }
    return {path.data(), static_cast<std::size_t>(length)};
}

// Starts the program itself with the words, its output into the pipes.
void start(Worker& worker, const std::string& executable, const std::vector<std::string>& words) {
    auto out = makePipe();
    auto err = makePipe();
    // Everything the child needs is made before fork: after it, the child
    // makes only async-signal-safe calls.
    std::vector<std::string> argumentText{"zephlin"};
    argumentText.insert(argumentText.end(), words.begin(), words.end());
    std::vector<char*> argv;
    argv.reserve(argumentText.size() + 1);
    for (std::string& word : argumentText) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (pid == 0) {
        // A worker of its own process group, so that a Ctrl+C on the
        // terminal reaches only the parent, which passes it on; a worker
        // whose parent dies is asked to stop (SIGHUP, which the kernel
        // sends once for every thread of the parent that ends).
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGHUP);
        // Output to a parent that is gone must not end a worker before it
        // has finished its chip's row; the parent's stop requests reach it
        // even when the parent itself runs in the background, where the
        // shell has it ignore Ctrl+C.
        std::signal(SIGPIPE, SIG_IGN);
        std::signal(SIGINT, SIG_DFL);
        if (getppid() != parent) {
            _exit(kExitStopped);
        }
        dup2(out[1].get(), STDOUT_FILENO);
        dup2(err[1].get(), STDERR_FILENO);
        execv(executable.c_str(), argv.data());
        constexpr char kFailed[] = "zephlin: the worker process cannot be started\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
        _exit(kExitCannotStart);
    }
    worker.pid = pid;
    worker.started = Clock::now();
    worker.streams[0] = {std::move(out[0]), stdout, {}};
    worker.streams[1] = {std::move(err[0]), stderr, {}};
}

void reapIfEnded(Worker& worker) {
    if (worker.reaped) {
        return;
    }
    int status = 0;
    const pid_t ended = waitpid(worker.pid, &status, WNOHANG);
    if (ended != worker.pid) {
        return;
    }
    worker.reaped = true;
    worker.end.milliseconds = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - worker.started)
            .count());
    if (WIFEXITED(status)) {
        worker.end.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        worker.end.signal = WTERMSIG(status);
    }
}

// A worker past its time limit is asked to stop, and killed when it does not.
void enforceLimit(Worker& worker, uint32_t timeoutSeconds) {
    if (worker.reaped || timeoutSeconds == 0) {
        return;
    }
    const auto now = Clock::now();
    if (!worker.stopSentAt) {
        if (now - worker.started >= std::chrono::seconds(timeoutSeconds)) {
            worker.end.timedOut = true;
            worker.stopSentAt = now;
            kill(worker.pid, SIGTERM);
        }
    } else if (now - *worker.stopSentAt >= kGracePeriod) {
        kill(worker.pid, SIGKILL);
    }
}

} // namespace

std::vector<WorkerEnd> runWorkers(const std::vector<WorkerSpec>& specs,
                                  const WorkerLimits& limits) {
    const std::string executable = ownExecutable();
    std::vector<Worker> workers(specs.size());
    for (std::size_t k = 0; k < specs.size(); ++k) {
        workers[k].end.label = specs[k].label;
        start(workers[k], executable, specs[k].words);
    }
    bool stopPassedOn = false;
    for (;;) {
        struct Watch {
            Worker* worker;
            Stream* stream;
        };
        std::vector<pollfd> watched;
        std::vector<Watch> owners;
        bool allFinished = true;
        for (Worker& worker : workers) {
            reapIfEnded(worker);
            allFinished = allFinished && worker.finished();
            for (Stream& stream : worker.streams) {
                if (stream.fd.valid()) {
                    watched.push_back({stream.fd.get(), POLLIN, 0});
                    owners.push_back({&worker, &stream});
                }
            }
        }
        if (allFinished) {
            break;
        }
        if (poll(watched.data(), watched.size(), kPollMilliseconds) > 0) {
            for (std::size_t k = 0; k < watched.size(); ++k) {
                if ((watched[k].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    owners[k].stream->take(owners[k].worker->end.label);
                }
            }
        }
        if (!stopPassedOn && limits.stopRequested && limits.stopRequested()) {
            stopPassedOn = true;
            for (const Worker& worker : workers) {
                if (!worker.reaped) {
                    kill(worker.pid, SIGINT);
                }
            }
        }
        for (Worker& worker : workers) {
            enforceLimit(worker, limits.timeoutSeconds);
        }
    }
    std::vector<WorkerEnd> ends;
    ends.reserve(workers.size());
    for (Worker& worker : workers) {
        ends.push_back(std::move(worker.end));
    }
    return ends;
}

} // namespace zephlin::cli
