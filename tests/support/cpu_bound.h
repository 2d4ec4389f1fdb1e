#pragma once
// A bound on the processor time that one piece of work of the calling thread takes, whatever else
// the machine is busy with: a timer on the thread's own CPU clock (CLOCK_THREAD_CPUTIME_ID), which
// counts what this thread runs and nothing of the time it waits for a processor or the disk. So a
// busy machine never makes it fail; work that costs time without the heap (a walk of every piece a
// crafted journal claims) does, at once. Reached, the timer's signal ends the test program there
// and then with a failure that names the test, the work and the bound: work that would never
// return fails too, which a check made after it returned could not catch.
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace corvane::testing {

class CpuBound {
public:
    // Bounds what the calling thread runs from here until the bound goes to `most`.
    CpuBound(std::chrono::milliseconds most, const std::string& what) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::snprintf(Said(), kSaidSize,
                      "\n%s.%s: Failure\nThe processor time bound was reached: %s took more than %lld ms of this "
                      "thread's processor time; the test program is ended here.\n",
                      test ? test->test_suite_name() : "", test ? test->name() : "", what.c_str(),
                      static_cast<long long>(most.count()));
        struct sigaction reached {};
        reached.sa_handler = Reached;
        sigemptyset(&reached.sa_mask);
        handled_ = ::sigaction(kSignal, &reached, &before_) == 0;
        struct sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = kSignal;
        event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
        timed_ = handled_ && ::timer_create(CLOCK_THREAD_CPUTIME_ID, &event, &timer_) == 0;
        start_ = Now();
        struct itimerspec when {};
        when.it_value.tv_sec = most.count() / 1000;
        when.it_value.tv_nsec = (most.count() % 1000) * 1000000;
        const bool armed = timed_ && ::timer_settime(timer_, 0, &when, nullptr) == 0;
        EXPECT_TRUE(armed) << "no timer on the thread's processor time: " << std::strerror(errno);
    }

    ~CpuBound() {
        if (timed_) ::timer_delete(timer_);
        if (handled_) ::sigaction(kSignal, &before_, nullptr);
    }

    CpuBound(const CpuBound&) = delete;
    CpuBound& operator=(const CpuBound&) = delete;

    // The processor time the thread has taken since the bound began.
    std::chrono::nanoseconds Used() const { return Now() - start_; }

private:
    static constexpr int kSignal = SIGXCPU;
    static constexpr size_t kSaidSize = 1024;

    static char* Said() {
        static char said[kSaidSize];
        return said;
    }

    static void Reached(int) {
        const char* said = Said();
        const ssize_t n = ::write(2, said, std::strlen(said));
        (void)n;
        ::_exit(1);
    }

    static std::chrono::nanoseconds Now() {
        struct timespec now {};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    }

    struct sigaction before_ {};
    timer_t timer_{};
    bool handled_ = false, timed_ = false;
    std::chrono::nanoseconds start_{};
};

}  // namespace corvane::testing
