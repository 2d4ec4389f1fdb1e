#pragma once
// A small demo yard to close, the run's options and its hand-worked audit trail, and a
// snapshot of every file of the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/records/record_io.h"
#include "lots/lot_files.h"
#include "periodclose_core/close/close_run.h"
#include "platform/files/record_file.h"
#include "support/demo_yard.h"
#include "support/folder_bytes.h"
#include "support/temp_folder.h"

namespace corvane::testing {

// Every file of the folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::string& folder) { return FolderBytes(folder); }

inline TrapAction FailOnError(const RuntimeError& error) {
    ADD_FAILURE() << "run-time error " << error.number() << ": " << error.what();
    return TrapAction::Leave;
}

struct CloseYard {
    TempFolder dir;
    CloseEdition edition = LedgerCloseEdition();
    CloseOptions options;
    std::vector<std::string> shown;
    CloseProgress progress;

    explicit CloseYard(uint32_t seed = 3) {
        WriteDemoYard(dir.path(), seed, YardSize::Small);
        options.new_start = "04-01-11";
        options.new_end = "04-30-11";
        options.audit = true;
        options.laser = false;
        options.font_size = 10;
        options.raw_printer = "Dot";
        options.printer_index = "0";
        progress.show_lot = [this](const std::string& id) { shown.push_back(id); };
    }
    const std::string& folder() const { return dir.path(); }

    // The Quicken edition's close, on a yard of that edition: its journal in the older lines.
    void UseQuickenEdition() {
        edition = QuickenCloseEdition();
        UseOlderJournal(folder());
    }

    CloseOutcome Run(CloseRoad road) { return RunPeriodClose(folder(), edition, road, options, progress, FailOnError); }

    // The IDs of the lot list, in lot order: LOTLIST.DAT records that are neither blank nor NULs.
    std::vector<std::string> ListedIds() const {
        RecordFile list(DataFile(folder(), "LOTLIST.DAT"), 9, Access::Read, Share::Default);
        std::vector<std::string> ids;
        for (int64_t r = 1; r <= list.RecordCount(); ++r) {
            std::string id = list.Get(r).substr(0, 8);
            if (id != std::string(8, ' ') && id != std::string(8, '\0')) ids.push_back(id);
        }
        return ids;
    }

    std::string DateMasterRecord(int n) const {
        return ReadRecordBytes(folder(), {"DATEMAST.DAT", 8, Access::Read, Share::Default}, n);
    }
};

// The audit trail as worked by hand: a heading and up to 51 lot lines a page, a page-break
// line between pages, and (on the current road) one after the last line.
inline std::vector<std::string> AuditLines(const std::vector<std::string>& ids, bool closing_break,
                                           const std::string& start = "03-01-11", const std::string& end = "03-31-11") {
    std::vector<std::string> lines;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i % 51 == 0) {
            if (i > 0) lines.push_back("\f");
            lines.insert(lines.end(), {"", "      B I L L I N G   P E R I O D   F O R W A R D   B A L A N C E", "", "",
                                       std::string(79, '-'), ""});
        }
        lines.push_back("LOT " + ids[i] + " FORWARD BALANCED FOR PERIOD " + start + " through " + end);
    }
    if (closing_break) lines.push_back("\f");
    return lines;
}

inline std::string AuditFileBytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// The raw job: the control string, each line with CR LF, a page-break line as the form feed.
inline std::string RawAuditBytes(const std::string& control, const std::vector<std::string>& lines) {
    std::string bytes = control;
    for (const auto& line : lines) bytes += line == "\f" ? std::string("\f") : line + "\r\n";
    return bytes;
}

}  // namespace corvane::testing
