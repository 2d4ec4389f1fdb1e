#pragma once
// A real program run by the scenario runner in a process of its own, its script written to it a
// line at a time, so that a test puts it in order with other programs by what its main thread is
// doing (WatchedProcess: reading its next line once every line written has run, or sleeping
// between its tries of a file another program holds, its only sleep in a read), never by a sleep.
// It presses Enter on every message box the script does not answer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/hang_guard.h"
#include "support/watched_process.h"

extern char** environ;

namespace corvane::testing {

class FedScreen {
public:
    FedScreen() = default;
    ~FedScreen() {
        if (to_screen_ >= 0) ::close(to_screen_);
    }
    FedScreen(const FedScreen&) = delete;
    FedScreen& operator=(const FedScreen&) = delete;

    // Starts the program on the folder (its output beside it, in `output`); false when it could
    // not be started. `fault`, where given, is the program's CORVANE_WRITE_FAULT (a stop at a write
    // call: process.Stops(), then process.Continue()).
    bool Start(const std::string& program, const std::string& folder, const std::string& output = "",
               const std::string& fault = "") {
        output_path_ = output.empty() ? folder + "screen.out" : output;
        ::signal(SIGPIPE, SIG_IGN);
        int in[2];
        if (::pipe2(in, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, output_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string tool = std::string(CORVANE_BINARY_DIR) + "/tools/scenario/scenario";
        std::vector<std::string> args = {tool, "--press-enter", program, folder, "-"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("CORVANE_WRITE_FAULT=", 0) != 0) env.push_back(*e);
        if (!fault.empty()) env.push_back("CORVANE_WRITE_FAULT=" + fault);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid = 0;
        const bool spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        to_screen_ = in[1];
        if (spawned) process.Watch(pid);
        return spawned;
    }

    // Writes the lines and returns once the program has taken them from its input (or ended). A
    // program blocked in its read of the next line and woken by them may still show that read for
    // a moment, its wake-up queued on another processor: the watch would take it for the wait for
    // the line after them.
    void Type(const std::string& lines) {
        ASSERT_EQ(::write(to_screen_, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
        const auto give_up = std::chrono::steady_clock::now() + kHangGuard;
        int left = 0;
        while (::ioctl(to_screen_, FIONREAD, &left) == 0 && left > 0 && !process.HasEnded() &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // No more lines: the script ends, and so does the program. What it printed, and how it ended.
    std::string Finish(int& status) {
        ::close(to_screen_);
        to_screen_ = -1;
        status = process.End();
        return Output();
    }

    std::string Output() const {
        std::ifstream in(output_path_);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Its main thread.
    WatchedProcess process;

private:
    std::string output_path_;
    int to_screen_ = -1;
};

}  // namespace corvane::testing
