// What a start pays for a journal it meets in its data folder, the journal in the page cache: a
// crafted unit's journal that names 400,000 journals of other folders (31 MB; no unit names more
// than one, so the start reads it whole, refuses it and leaves it for the clerk to see to, at
// every start), against an honest unit's journal of 14 MB, whose unit wrote 14 MB over one file
// and was stopped in its commit (the start reads the journal, checks the file against it, puts
// the old bytes back and syncs them, and removes the journal).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/journal_layout.h"
#include "platform/files/journal_recovery.h"
#include "support/journal_bytes.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

constexpr char kJournal[] = "CORVANE-1-1.JNL";

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

JournalContents Unit() {
    JournalContents c;
    c.unit = 9;
    c.identity = {9, 9};
    c.what = "voucher 7001";
    c.role = JournalContents::Role::Unit;
    return c;
}

void BM_StartOverAJournalNamingParts(benchmark::State& state) {
    TempFolder data;
    const std::string ledger = data.path() + "LEDGER/";
    std::filesystem::create_directory(ledger);
    static const std::string kOld = "OLD BYTE";
    JournalContents c = Unit();
    JournalLink link;
    link.folder = "LEDGER/";
    link.absolute = ledger;
    link.name = "CORVANE-2-2.JNL";
    c.parts.assign(static_cast<size_t>(state.range(0)), link);
    JournalEntry e;
    e.name = "ALPHA.DAT";
    e.old_length = e.new_length = e.shortest = 800;
    e.old.push_back({0, kOld.data(), kOld.size()});
    c.files.push_back(e);
    const std::string journal = testing::JournalRecordBytes(c);
    Write(data.path() + kJournal, journal);
    for (auto _ : state) {
        const Recovery r = RecoverJournals(data.path());
        if (r.journals.size() != 1 || r.journals[0].kind != JournalOutcome::Kind::Refused)
            state.SkipWithError("the journal was not refused");
    }
    state.counters["journal_MB"] = static_cast<double>(journal.size()) / 1e6;
}
BENCHMARK(BM_StartOverAJournalNamingParts)->Arg(400000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUndoingAUnitOf14MB(benchmark::State& state) {
    TempFolder data;
    constexpr int64_t kBytes = 14 * 1000 * 1000;
    const std::string old_bytes(kBytes, 'o'), new_bytes(kBytes, 'n');
    JournalContents c = Unit();
    JournalEntry e;
    e.name = "ALPHA.DAT";
    e.old_length = e.new_length = e.shortest = kBytes;
    e.old.push_back({0, old_bytes.data(), old_bytes.size()});
    WrittenRuns written(kBytes);
    written.Add(0, new_bytes.data(), new_bytes.size());
    e.written = written.Take();
    c.files.push_back(e);
    const std::string journal = testing::JournalRecordBytes(c);
    for (auto _ : state) {
        state.PauseTiming();
        // The unit's data written whole, its journal left by the program that stopped.
        Write(data.path() + "ALPHA.DAT", new_bytes);
        Write(data.path() + kJournal, journal);
        state.ResumeTiming();
        const Recovery r = RecoverJournals(data.path());
        if (r.journals.size() != 1 || r.journals[0].kind != JournalOutcome::Kind::Undone)
            state.SkipWithError("the unit was not undone");
    }
    state.counters["journal_MB"] = static_cast<double>(journal.size()) / 1e6;
}
BENCHMARK(BM_StartUndoingAUnitOf14MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace corvane
