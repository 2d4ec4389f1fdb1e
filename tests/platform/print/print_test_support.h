#pragma once
// Small helpers of the printing tests: a scratch folder, files written and read whole, a Qt
// application for the tests that draw, and running poppler's tools on a PDF.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/folder_bytes.h"
#include "support/hang_guard.h"

namespace corvane::print_test {

// A fresh folder under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-print-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The folder with a trailing "/", as data folders are written.
    std::string Folder() const { return path_ + "/"; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using corvane::testing::ReadBytes;

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

// The tests' one Qt application (offscreen under CTest). It is never destroyed: destroying it
// among the static objects at exit runs Qt's clean-up after parts of Qt are already gone.
inline QApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "corvane-print-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Runs a shell command and returns what it wrote on its standard output.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The private CUPS server of the tests (scripts/test-services.sh): each queue appends its jobs'
// bytes to a file of the capture folder named by CORVANE_CUPS_CAPTURE.
class CupsCapture {
public:
    // False (with the reason) when the server's settings are not in the environment.
    bool Running(std::string& why) {
        const char* capture = std::getenv("CORVANE_CUPS_CAPTURE");
        const char* server = std::getenv("CUPS_SERVER");
        if (!capture || !server) {
            why = "The private CUPS server of the tests is not running (CUPS_SERVER and "
                  "CORVANE_CUPS_CAPTURE are not set). Run the tests with 'bash scripts/test.sh', or start "
                  "the server first with 'eval \"$(bash scripts/test-services.sh start)\"' (as root).";
            return false;
        }
        capture_ = capture;
        return true;
    }
    std::string CaptureFile(const std::string& queue) const { return capture_ + "/" + queue; }
    size_t CapturedSize(const std::string& queue) const {
        return FileExists(CaptureFile(queue)) ? ReadBytes(CaptureFile(queue)).size() : 0;
    }
    // Waits until the queue has no job left to print, then returns what arrived after `offset`.
    std::string ArrivedSince(const std::string& queue, size_t offset) const {
        const auto deadline = std::chrono::steady_clock::now() + corvane::testing::kHangGuard;
        for (;;) {
            cups_job_t* jobs = nullptr;
            int active = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            if (active == 0) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the job on " << queue << " did not finish in time";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const std::string all = FileExists(CaptureFile(queue)) ? ReadBytes(CaptureFile(queue)) : "";
        return all.size() > offset ? all.substr(offset) : "";
    }

private:
    std::string capture_;
};

}  // namespace corvane::print_test
