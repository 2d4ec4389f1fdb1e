// A look-up by key on the large yard (a ticket through TICKLIST.DAT, checked against TICKET.DAT)
// with the look for the journals of programs gone before and after it (LookUpIndexed), against
// the same look-up without it (FindIndexed, as a screen's read makes it under its own looks);
// with no journal in the data folder, and with another program's journal in it (a program that
// saved once and is still running keeps its cleared journal there, holding its writer byte, which
// each look tests). And the same look-up while another program saves every 100 ms, over other
// files (a vendor save: VENDOR.DAT) or over the files read (a ticket's record in TICKET.DAT):
// how many reads were refused, and what the looks added.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_yard.h"
#include "common/commodity/index_damage.h"
#include "common/commodity/ticket_files.h"
#include "common/commodity/vendor_files.h"
#include "common/records/structure_record.h"
#include "common/records/unit_of_work.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/record_file.h"

namespace corvane {
namespace {

// The folder looked at, then left alone for longer than a look's margin and looked at again, as a
// yard's folder mostly is: a look is trusted once a listing is made the margin after this
// workstation first saw the folder's change time (docs/saves.md), so the looks that follow list
// nothing.
void Settle(const std::string& folder) {
    LookBeforeReading({}, folder);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    LookBeforeReading({}, folder);
}

// A copy of the large yard of its own, since another program's journal is left in it.
const std::string& LookYard() {
    static TempFolder dir;
    static const bool copied = [] {
        std::filesystem::copy(DemoYardFolder(YardSize::Large, 5), dir.path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Settle(dir.path());
        return true;
    }();
    (void)copied;
    return dir.path();
}

// The number of the yard's last ticket, as the clerk types it.
std::string LastTicket(const std::string& folder) {
    RecordFile tickets(DataFile(folder, "TICKET.DAT"), TicketRecord::kLength, Access::Read, Share::Default);
    for (int64_t r = tickets.RecordCount(); r >= 1; --r) {
        const TicketRecord t = DecodeRecord<TicketRecord>(tickets.Get(r));
        if (t.TicketNo != std::string(8, ' ') && t.TicketNo != std::string(8, '\0')) return t.TicketNo;
    }
    return "";
}

// Another program on the yard: it saves once (its journal made and kept, cleared, between its
// units) and waits, alive, until the benchmark ends.
class SavedOnce {
public:
    explicit SavedOnce(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(hold_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold_[1]);
            {
                UnitOfWork unit;
                unit.Hold(DataFile(folder, "BENCHSAVE.DAT"), 8);
                unit.File(DataFile(folder, "BENCHSAVE.DAT")).Put(1, "SAVED");
                unit.Commit();
            }
            char c = 1;
            (void)!::write(ready[1], &c, 1);
            (void)!::read(hold_[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold_[0]);
        char c = 0;
        saved_ = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~SavedOnce() {
        ::close(hold_[1]);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    bool saved() const { return saved_; }

private:
    int hold_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool saved_ = false;
};

// Another program on the yard that saves every 100 ms until the benchmark ends: a record of
// `file` written back as it was read, each save a unit of work of its own that waits for its hold
// as a program's save does (a look-up holds the file for a moment). Once it has saved the first
// time (its journal made), the folder is settled again, so that the looks measure a folder as a
// yard's day leaves it while a clerk saves. A save that fails all the same ends it: the benchmark
// then reports an error, not figures of a folder nobody saves into.
class SavesEvery100Ms {
public:
    SavesEvery100Ms(const std::string& folder, const std::string& file, int length) {
        int saved[2];
        if (::pipe(stop_) != 0 || ::pipe(saved) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(stop_[1]);
            ::close(saved[0]);
            for (bool first = true;; first = false) {
                try {
                    UnitOfWork unit;
                    unit.Hold(DataFile(folder, file), length, kUnitHoldWait);
                    RecordFile& f = unit.File(DataFile(folder, file));
                    f.Put(1, f.Get(1));
                    unit.Commit();
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "the saving program stopped: %s\n", e.what());
                    ::_exit(3);
                }
                char c = 1;
                if (first && ::write(saved[1], &c, 1) != 1) ::_exit(2);
                pollfd p{stop_[0], POLLIN, 0};
                if (::poll(&p, 1, 100) != 0) ::_exit(0);
            }
        }
        ::close(stop_[0]);
        ::close(saved[1]);
        char c = 0;
        running_ = pid_ > 0 && ::read(saved[0], &c, 1) == 1;
        ::close(saved[0]);
        if (running_) Settle(folder);
    }
    ~SavesEvery100Ms() {
        ::close(stop_[1]);
        if (pid_ > 0 && !ended_) ::waitpid(pid_, nullptr, 0);
    }
    bool running() const { return running_; }
    // Whether it is still saving: false once it has ended.
    bool StillSaving() {
        if (pid_ <= 0 || ended_) return false;
        int status = 0;
        ended_ = ::waitpid(pid_, &status, WNOHANG) == pid_;
        return !ended_;
    }

private:
    int stop_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool running_ = false;
    bool ended_ = false;
};

// Each iteration looks the ticket up once without the look and once with it, in turn, so that a
// busy machine slows both alike; the counters give each one's mean, what the look adds, and how
// many look-ups the looks refused (another program saving over the files for the whole wait).
void LookUpBoth(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const std::string& folder = LookYard();
    const std::string number = LastTicket(folder);
    Clock::duration without{}, with{};
    int64_t refused = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const IndexedLookUp raw = FindIndexed(folder, kIndexedTickets, number);
        const Clock::time_point t1 = Clock::now();
        const IndexedLookUp found = LookUpIndexed(folder, kIndexedTickets, number);
        const Clock::time_point t2 = Clock::now();
        without += t1 - t0;
        with += t2 - t1;
        if (found.kind == IndexedLookUp::Kind::Waits) ++refused;
        else if (raw.kind != IndexedLookUp::Kind::Found || found.kind != IndexedLookUp::Kind::Found ||
                 found.record != raw.record)
            state.SkipWithError("the ticket was not found");
    }
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    const double us_without = std::chrono::duration<double, std::micro>(without).count() / n;
    const double us_with = std::chrono::duration<double, std::micro>(with).count() / n;
    state.counters["without_us"] = us_without;
    state.counters["with_us"] = us_with;
    state.counters["added_pct"] = 100.0 * (us_with - us_without) / us_without;
    state.counters["refused"] = static_cast<double>(refused);
}

// The other program, started once for the run, and the folder then settled again, so that the
// looks measure a folder as a yard's day leaves it.
bool OtherProgramSaved() {
    static SavedOnce other(LookYard());
    static const bool settled = [] {
        Settle(LookYard());
        return true;
    }();
    return other.saved() && settled;
}

void BM_TicketLookUpWithAndWithoutTheLook(benchmark::State& state) { LookUpBoth(state); }

void BM_TicketLookUpWithAndWithoutTheLookALiveJournalBeside(benchmark::State& state) {
    if (!OtherProgramSaved()) {
        state.SkipWithError("the other program did not save");
        return;
    }
    LookUpBoth(state);
}

// While another program saves every 100 ms: over VENDOR.DAT (0) or over TICKET.DAT (1). A read
// overlapped by a save of the tickets pauses and is made again; one by a save of the vendors is not.
void BM_TicketLookUpWhileAnotherProgramSavesEvery100Ms(benchmark::State& state) {
    const bool tickets = state.range(0) == 1;
    SavesEvery100Ms other(LookYard(), tickets ? "TICKET.DAT" : "VENDOR.DAT",
                          tickets ? TicketRecord::kLength : VendorRecord::kLength);
    if (!other.running()) {
        state.SkipWithError("the other program did not start");
        return;
    }
    LookUpBoth(state);
    if (!other.StillSaving()) state.SkipWithError("the other program stopped saving during the run");
}

BENCHMARK(BM_TicketLookUpWithAndWithoutTheLook)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TicketLookUpWhileAnotherProgramSavesEvery100Ms)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TicketLookUpWithAndWithoutTheLookALiveJournalBeside)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvane
