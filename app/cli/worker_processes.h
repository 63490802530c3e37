// Worker processes of zephlin, one per writer box, all running at once: each
// line they write is passed on with the box's name in front, a worker that
// crashes or hangs ends alone, and a stop request reaches every worker.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zephlin::cli {

struct WorkerSpec {
    std::string label;              // the box, in front of each line
    std::vector<std::string> words; // the command line after the program name
};

struct WorkerEnd {
    std::string label;
    // The exit status of a worker that exited, else nothing.
    std::optional<int> exitStatus;
    // The signal that ended it, or 0.
    int signal = 0;
    bool timedOut = false;
    uint32_t milliseconds = 0;
};

struct WorkerLimits {
    // A worker still running after this long is stopped (SIGTERM, then
    // SIGKILL after a grace period); 0: no limit.
    uint32_t timeoutSeconds = 0;
    // Polled while the workers run: once it is true, every worker is asked
    // to stop (SIGINT), which it does before its next operation.
    std::function<bool()> stopRequested;
};

// Runs the program itself (/proc/self/exe) once per spec and waits for all.
// Lines on the workers' standard output go to standard output, lines on
// their standard error to standard error, each as "<label> | <line>". A
// worker that could not be started exits with 127.
std::vector<WorkerEnd> runWorkers(const std::vector<WorkerSpec>& specs, const WorkerLimits& limits);

} // namespace zephlin::cli
