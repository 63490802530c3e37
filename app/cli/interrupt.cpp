#include "cli/interrupt.h"

#include <atomic>
#include <cstdio>

#include <pthread.h>
#include <unistd.h>

namespace zephlin::cli {
namespace {

std::atomic<bool> gRequested{false};
std::atomic<bool> gClosing{false};

} // namespace

InterruptScope::InterruptScope() {
    gRequested = false;
    gClosing = false;
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    sigaddset(&signals_, SIGHUP);
    sigaddset(&signals_, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals_, &previousMask_);
    taker_ = std::thread([this] { takeSignals(); });
}

InterruptScope::~InterruptScope() {
    gClosing = true;
    pthread_kill(taker_.native_handle(), SIGUSR1);
    taker_.join();
    // A signal that arrived meanwhile was taken by the thread; none is pending.
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
}

void InterruptScope::takeSignals() {
    for (;;) {
        int signal = 0;
        if (sigwait(&signals_, &signal) != 0 || gClosing) {
            return;
        }
        if (signal == SIGUSR1) {
            continue;
        }
        const bool askedBefore = gRequested.exchange(true);
        if (signal == SIGHUP) {
            continue;
        }
        if (askedBefore) {
            // Asked twice: the signal's default action, which ends the program.
            std::signal(signal, SIG_DFL);
            pthread_sigmask(SIG_UNBLOCK, &signals_, nullptr);
            raise(signal);
            return;
        }
        // On a terminal the note starts a line of its own after the progress bar.
        std::fprintf(
            stderr, "%szephlin: stopping after the running operation (once more to quit at once)\n",
            isatty(STDERR_FILENO) == 1 ? "\n" : "");
    }
}

bool InterruptScope::requested() {
    return gRequested.load();
}

} // namespace zephlin::cli
