// Opens a file as a program's look-ups open it, sharing it with others, once for each mode given
// (read: for reading; write: for reading and writing), keeping each open while the next is made,
// and prints the run-time error the first refused open met (0 when every one opened): for a test
// that watches, under strace, whether an open waited.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

int main(int argc, char** argv) {
    using namespace corvane;
    std::vector<Access> opens;
    for (int i = 2; i < argc; ++i) {
        const std::string mode = argv[i];
        if (mode != "read" && mode != "write") break;
        opens.push_back(mode == "read" ? Access::Read : Access::ReadWrite);
    }
    if (argc < 3 || opens.size() != static_cast<size_t>(argc - 2)) {
        std::fprintf(stderr, "usage: open_once FILE read|write...\n");
        return 2;
    }
    int error = 0;
    try {
        std::vector<std::unique_ptr<RecordFile>> kept;
        for (Access access : opens) kept.push_back(std::make_unique<RecordFile>(argv[1], 16, access, Share::Shared));
    } catch (const RuntimeError& e) {
        error = e.number();
    }
    std::printf("%d\n", error);
    return 0;
}
