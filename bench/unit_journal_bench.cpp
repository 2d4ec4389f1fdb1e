// What a save pays for its rollback journal: the writes of a ticket save (twelve held files, one
// record of each overwritten, two files grown by a record) made straight to the files, as saves
// wrote before the journal; the same writes made straight to the files and then synced as the
// commit syncs them (what the save's data costs to be on disk, with no journal); and the same
// writes kept by a unit of work and committed through the journal (the journal written and
// synced, the files written and synced, the journal cleared and synced). And what one record
// written and synced costs on this disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "common/records/unit_of_work.h"
#include "platform/files/file_calls.h"
#include "platform/files/record_file.h"
#include "platform/files/started_folder.h"
#include "support/temp_folder.h"

namespace corvane {
namespace {

constexpr int kFiles = 12;
constexpr int kLength = 164;
constexpr int kRecords = 400;

std::string Name(int f) { return "FILE" + std::to_string(f) + ".DAT"; }

const std::string& SaveYard() {
    static TempFolder dir;
    static const bool built = [] {
        for (int f = 0; f < kFiles; ++f) {
            RecordFile file(dir.path() + Name(f), kLength, Access::ReadWrite, Share::Shared);
            for (int r = 1; r <= kRecords; ++r) file.Put(r, std::string(kLength, static_cast<char>('A' + f)));
        }
        return true;
    }();
    (void)built;
    return dir.path();
}

// One save's writes: a record of every file, and a record added to the last two.
void SaveWrites(UnitOfWork& unit, const std::string& folder, int round) {
    const std::string record(kLength, static_cast<char>('a' + round % 26));
    for (int f = 0; f < kFiles; ++f) {
        RecordFile& file = unit.File(folder + Name(f));
        file.Put(1 + (round * 7 + f) % kRecords, record);
        if (f >= kFiles - 2) file.Put(file.RecordCount() + 1, record);
    }
}

void HoldAll(UnitOfWork& unit, const std::string& folder) {
    std::vector<UnitFile> files;
    for (int f = 0; f < kFiles; ++f) files.push_back({folder + Name(f), kLength});
    unit.HoldAll(files);
}

// The files grow a record a save; cut them back now and then so that runs stay alike.
void CutBack(const std::string& folder) {
    for (int f = kFiles - 2; f < kFiles; ++f)
        RecordFile(folder + Name(f), kLength, Access::ReadWrite, Share::Shared).Truncate(kRecords);
}

// The save's writes with the files held as a unit holds them, with no unit running: the writes
// go straight to the files.
void SaveWritesStraight(const std::string& folder, int round) {
    std::vector<std::unique_ptr<RecordFile>> held;
    for (int f = 0; f < kFiles; ++f)
        held.push_back(std::make_unique<RecordFile>(folder + Name(f), kLength, Access::ReadWrite, Share::LockReadWrite));
    const std::string record(kLength, static_cast<char>('a' + round % 26));
    for (int f = 0; f < kFiles; ++f) {
        RecordFile& file = *held[f];
        file.Put(1 + (round * 7 + f) % kRecords, record);
        if (f >= kFiles - 2) file.Put(file.RecordCount() + 1, record);
    }
}

void BM_SaveWritesStraightToTheFiles(benchmark::State& state) {
    const std::string& folder = SaveYard();
    int round = 0;
    for (auto _ : state) {
        SaveWritesStraight(folder, round);
        if (++round % 100 == 0) {
            state.PauseTiming();
            CutBack(folder);
            state.ResumeTiming();
        }
    }
    CutBack(folder);
}
BENCHMARK(BM_SaveWritesStraightToTheFiles)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveWritesStraightToTheFilesAndSynced(benchmark::State& state) {
    const std::string& folder = SaveYard();
    std::vector<int> fds;
    for (int f = 0; f < kFiles; ++f) fds.push_back(::open((folder + Name(f)).c_str(), O_RDONLY | O_CLOEXEC));
    int round = 0;
    for (auto _ : state) {
        SaveWritesStraight(folder, round);
        // As the commit syncs its files: every file's writes under way, then each synced.
        for (int fd : fds) StartWriteback(fd);
        for (int fd : fds)
            if (!SyncData(fd)) state.SkipWithError("a sync failed");
        if (++round % 100 == 0) {
            state.PauseTiming();
            CutBack(folder);
            state.ResumeTiming();
        }
    }
    CutBack(folder);
    for (int fd : fds) ::close(fd);
}
BENCHMARK(BM_SaveWritesStraightToTheFilesAndSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SaveWritesThroughTheJournal(benchmark::State& state) {
    const std::string& folder = SaveYard();
    // The folder held as the program holds the folder it started in.
    const auto held = HoldDataFolder(folder);
    int round = 0;
    for (auto _ : state) {
        UnitOfWork unit;
        HoldAll(unit, folder);
        unit.Describe("ticket 5001");
        SaveWrites(unit, folder, round);
        unit.Commit();
        if (++round % 100 == 0) {
            state.PauseTiming();
            unit.Release();
            CutBack(folder);
            state.ResumeTiming();
        }
    }
    CutBack(folder);
}
BENCHMARK(BM_SaveWritesThroughTheJournal)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OneSync(benchmark::State& state) {
    const std::string path = SaveYard() + Name(0);
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    const std::string record(kLength, 'S');
    int round = 0;
    for (auto _ : state) {
        if (::pwrite(fd, record.data(), record.size(), static_cast<off_t>(round++ % kRecords) * kLength) < 0 ||
            ::fdatasync(fd) != 0)
            state.SkipWithError("the write or its sync failed");
    }
    ::close(fd);
}
BENCHMARK(BM_OneSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace corvane
