#include "platform/runtime/process_signals.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace corvane {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct EndSignalsState {
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
    bool held = false;     // HoldEndSignals ran: every thread blocks `taken`, the taker waits for them
    sigset_t taken;        // the end signals not ignored at the hold
    sigset_t mask_before;  // the holding thread's mask before the hold
    int commits = 0;       // holders running (EndSignalsHeld)
    int waiting = 0;       // the signal taken during a commit, to end the program at its end
    // What the taker kept for a commit's end, told to tests (WaitForEndSignalsKept).
    pthread_cond_t kept_changed = PTHREAD_COND_INITIALIZER;
    int kept = 0;       // signals kept since the hold
    int last_kept = 0;  // the last of them
};

// Never destroyed: the taker may still run while the process exits.
EndSignalsState& State() {
    static EndSignalsState* state = new EndSignalsState;
    return *state;
}

sigset_t AllEndSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : kEndSignals) sigaddset(&set, sig);
    return set;
}

// Ends the program of `sig` as its default action does: the process dies of it.
[[noreturn]] void EndOf(int sig) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    ::sigaction(sig, &default_action, nullptr);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    ::raise(sig);
    ::_exit(128 + sig);  // not reached: the signal's default action ends the process
}

// The thread that takes the end signals for the whole process.
void* TakeEndSignals(void*) {
    EndSignalsState& s = State();
    for (;;) {
        const int sig = ::sigwaitinfo(&s.taken, nullptr);
        if (sig <= 0) continue;  // EINTR: a stop and continue under a tracer
        ::pthread_mutex_lock(&s.lock);
        // Ended while the lock is held, so that no commit begins meanwhile.
        if (s.commits == 0) EndOf(sig);
        if (s.waiting == 0) s.waiting = sig;
        ++s.kept;
        s.last_kept = sig;
        ::pthread_cond_broadcast(&s.kept_changed);
        ::pthread_mutex_unlock(&s.lock);
    }
}

void LockBeforeFork() { ::pthread_mutex_lock(&State().lock); }

void UnlockAfterFork() { ::pthread_mutex_unlock(&State().lock); }

// The child of fork() has only the thread that forked: no taker. It is a program of one thread
// again, whose own mask decides.
void ForgetHoldInChild() {
    EndSignalsState& s = State();
    ::pthread_mutex_init(&s.lock, nullptr);
    ::pthread_cond_init(&s.kept_changed, nullptr);
    s.kept = s.last_kept = 0;
    if (!s.held) return;
    s.held = false;
    s.waiting = 0;
    sigset_t unblock;
    sigemptyset(&unblock);
    for (int sig : kEndSignals)
        if (sigismember(&s.taken, sig) && !sigismember(&s.mask_before, sig)) sigaddset(&unblock, sig);
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

}  // namespace

void IgnoreFileSizeSignal() { ::signal(SIGXFSZ, SIG_IGN); }

void HoldEndSignals() {
    EndSignalsState& s = State();
    if (s.held) return;
    sigemptyset(&s.taken);
    for (int sig : kEndSignals) {
        struct sigaction now {};
        if (::sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        sigaddset(&s.taken, sig);
    }
    if (sigisemptyset(&s.taken)) return;
    ::pthread_sigmask(SIG_BLOCK, &s.taken, &s.mask_before);
    pthread_t taker;
    if (::pthread_create(&taker, nullptr, TakeEndSignals, nullptr) != 0) {
        // No thread can take them: they stay the default, and the program as one of one thread.
        ::pthread_sigmask(SIG_SETMASK, &s.mask_before, nullptr);
        return;
    }
    ::pthread_setname_np(taker, "end signals");
    ::pthread_detach(taker);
    static const bool fork_handled = ::pthread_atfork(LockBeforeFork, UnlockAfterFork, ForgetHoldInChild) == 0;
    (void)fork_handled;
    s.held = true;
}

EndSignalsHeld::EndSignalsHeld() {
    const sigset_t all = AllEndSignals();
    ::pthread_sigmask(SIG_BLOCK, &all, &before_);
    EndSignalsState& s = State();
    ::pthread_mutex_lock(&s.lock);
    ++s.commits;
    ::pthread_mutex_unlock(&s.lock);
}

EndSignalsHeld::~EndSignalsHeld() {
    EndSignalsState& s = State();
    ::pthread_mutex_lock(&s.lock);
    if (--s.commits == 0 && s.held) {
        if (s.waiting != 0) EndOf(s.waiting);
        // One sent during the commit that the taker has not reached yet (it may not have run
        // since) ends the program here too, before anything after the commit runs.
        sigset_t pending;
        if (::sigpending(&pending) == 0)
            for (int sig : kEndSignals)
                if (sigismember(&s.taken, sig) && sigismember(&pending, sig)) EndOf(sig);
    }
    ::pthread_mutex_unlock(&s.lock);
    // A program of one thread: a signal that came meanwhile is taken here.
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

int WaitForEndSignalsKept(int count, std::chrono::milliseconds most) {
    EndSignalsState& s = State();
    struct timespec until {};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    const auto end = std::chrono::seconds(until.tv_sec) + std::chrono::nanoseconds(until.tv_nsec) + most;
    until.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(end).count();
    until.tv_nsec = (end - std::chrono::seconds(until.tv_sec)).count();
    ::pthread_mutex_lock(&s.lock);
    while (s.kept < count)
        if (::pthread_cond_clockwait(&s.kept_changed, &s.lock, CLOCK_MONOTONIC, &until) == ETIMEDOUT) break;
    const int kept = s.kept >= count ? s.last_kept : 0;
    ::pthread_mutex_unlock(&s.lock);
    return kept;
}

}  // namespace corvane
