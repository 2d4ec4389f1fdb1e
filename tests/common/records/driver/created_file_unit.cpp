// A unit of work whose hold creates a file, for a test that watches the calls it makes (under
// strace): `commit` writes a record into the file and commits; `drop` ends the unit without its
// commit, so that the file goes again.
#include <cstdio>
#include <cstring>
#include <string>

#include "common/records/unit_of_work.h"
#include "platform/runtime/runtime_error.h"

int main(int argc, char** argv) {
    using namespace corvane;
    if (argc != 3 || (std::strcmp(argv[2], "commit") != 0 && std::strcmp(argv[2], "drop") != 0)) {
        std::fprintf(stderr, "usage: created_file_unit FOLDER commit|drop\n");
        return 2;
    }
    const std::string file = std::string(argv[1]) + "/NEW.DAT";
    try {
        UnitOfWork unit;
        unit.HoldAll({{file, 8}});
        unit.Describe("a new file");
        if (std::strcmp(argv[2], "commit") == 0) {
            unit.File(file).Put(1, "new");
            unit.Commit();
        }
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "created_file_unit: %s\n", e.what());
        return 1;
    }
    return 0;
}
