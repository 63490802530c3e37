// Ctrl+C (SIGINT) and SIGTERM while zephlin works: the first asks the command
// to stop before its next operation, so that the writer never stops in the
// middle of a transfer and the simulator's state and the production record
// are written; a second one ends the program at once. SIGHUP (the terminal
// or the station's process went away, which may be told more than once)
// only ever asks to stop.
#pragma once

#include <csignal>
#include <thread>

namespace zephlin::cli {

class InterruptScope {
public:
    // To be made before any other thread: the signals are blocked in every
    // thread and taken by a thread of the scope's own, so that no transfer
    // of the writer link is ever interrupted by one.
    InterruptScope();
    // The signals' earlier handling again.
    ~InterruptScope();
    InterruptScope(const InterruptScope&) = delete;
    InterruptScope& operator=(const InterruptScope&) = delete;

    // Whether a stop was asked for since the scope began.
    static bool requested();

private:
    void takeSignals();

    // SIGINT, SIGTERM, SIGHUP, and SIGUSR1, which ends the taking thread.
    sigset_t signals_{};
    sigset_t previousMask_{};
    std::thread taker_;
};

// The exit status of a command that stopped when asked: 128 + SIGINT.
inline constexpr int kExitStopped = 130;

} // namespace zephlin::cli
