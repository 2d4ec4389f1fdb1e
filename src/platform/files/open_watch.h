#pragma once
// The files this program opens while a watch is kept. A program's start keeps one over its first
// forms' loads: to learn which files they read, and to stop them before they read a file that the
// work of a stopped program left half written (program_start.h). Every open of a record file and
// every whole read of a text file tells the watches its path, resolved as it is opened, before the
// open: a watch that raises keeps the file from being opened, and nothing of it is read.
#include <functional>
#include <string>

namespace corvane {

class OpenWatch {
public:
    explicit OpenWatch(std::function<void(const std::string& path)> opening);
    ~OpenWatch();
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    // Tells every watch kept now, the innermost first, of a file about to be opened.
    static void Opening(const std::string& path);

private:
    std::function<void(const std::string&)> opening_;
    OpenWatch* outer_;
};

}  // namespace corvane
