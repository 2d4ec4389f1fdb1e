// The account index's look-up as a program makes it, for the fault harness: the payment
// screen's account check never asks for a blank ID (it refuses one before the look-up), and a
// blank ID is what grows the index, so no screen of the programs reaches the growth.
//
// usage: index_growth DATAFOLDER SCRIPT
// The start does what every program's start does to the data folder (temporary files of
// writers gone removed, hot journals rolled back, the clerk told in one message). Then the
// script's lines, in order ("#" starts a comment):
//   fill        gives every free slot of ACCTLIST.DAT an ID of its own, as in a yard whose
//               accounts took every number the index has
//   find [ID]   looks the ID up (a blank ID: the first free account number, the index grown
//               when none is free) and prints the account number
// Message boxes print as "MSGBOX style "title" "prompt" -> 1", as the scenario runner prints
// them; a run-time error prints "ERROR number description" and ends the run with status 1. A run
// that ends prints "WRITE CALLS N", the calls that changed a file, as `scenario --write-calls`.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "masters/account_index.h"
#include "masters/account_masters.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "platform/runtime/process_signals.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

class PrintedBoxes : public MessageBoxes {
public:
    int Show(const std::string& prompt, int style, const std::string& title) override {
        std::cout << "MSGBOX " << style << " \"" << title << "\" \"" << prompt << "\" -> 1" << std::endl;
        return mb::OK;
    }
};

void FillFreeSlots(const std::string& folder) {
    RecordFile index(DataFile(folder, kAccountListFile.name), kAccountListFile.length, Access::ReadWrite,
                     Share::LockReadWrite);
    const int slots = AccountListRecord::kSlots;
    for (int64_t r = 1; r <= index.RecordCount(); ++r) {
        std::string record = index.Get(r);
        for (int k = 0; k < slots; ++k) {
            if (record.compare(static_cast<size_t>(5 * k), 4, "    ") != 0) continue;
            char id[8];
            std::snprintf(id, sizeof id, "~%03d", static_cast<int>((r - 1) * slots + k + 1) % 1000);
            record.replace(static_cast<size_t>(5 * k), 4, id);
        }
        index.Put(r, record);
    }
}

int Run(const std::string& folder, std::istream& script) {
    PrintedBoxes boxes;
    SetMessageBoxes(&boxes);
    try {
        RollBackAtStart(folder);
        std::string line;
        while (std::getline(script, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (line == "fill") {
                FillFreeSlots(folder);
            } else if (line.rfind("find", 0) == 0) {
                const std::string id = line.size() > 5 ? line.substr(5) : "";
                std::cout << "FOUND " << FindAccountSlot(folder, id) << std::endl;
            } else {
                std::cerr << "index_growth: unknown line: " << line << "\n";
                return 2;
            }
        }
    } catch (const RuntimeError& e) {
        std::cout << "ERROR " << e.number() << " " << e.description() << std::endl;
        return 1;
    }
    std::cout << "WRITE CALLS " << WriteCalls() << std::endl;
    return 0;
}

}  // namespace
}  // namespace corvane

int main(int argc, char** argv) {
    corvane::IgnoreFileSizeSignal();
    if (argc != 3) {
        std::cerr << "usage: index_growth DATAFOLDER SCRIPT\n";
        return 2;
    }
    std::ifstream script(argv[2]);
    if (!script) {
        std::cerr << "index_growth: cannot read " << argv[2] << "\n";
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    return corvane::Run(folder, script);
}
