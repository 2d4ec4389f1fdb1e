// Takes and gives back share claims on one file as a program's opens do, for a test that watches
// the lock calls it makes (under strace): read denying writes to others, then read/write
// sharing, then the first open closed, then the second.
#include <cstdio>

#include "platform/files/record_file.h"
#include "platform/runtime/runtime_error.h"

int main(int argc, char** argv) {
    using namespace corvane;
    if (argc != 2) {
        std::fprintf(stderr, "usage: share_claims FILE\n");
        return 2;
    }
    try {
        RecordFile reader(argv[1], 16, Access::Read, Share::LockWrite);
        RecordFile writer(argv[1], 16, Access::ReadWrite, Share::Shared);
        reader.Close();
        writer.Close();
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "share_claims: %s\n", e.what());
        return 1;
    }
    return 0;
}
