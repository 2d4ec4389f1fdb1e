// A commit whose commit point fails: the write of the unit's committed mark (a unit with a part
// in the ledger folder) or of its journal's clearing (a unit of one folder), or that write's sync.
// Whatever fails after it (a share gone: every write call from one on), both folders end as one:
// the files put back only under a journal whose head was written back, else nothing put back and
// the clerk told that the work may be on file and how to check it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/files/journal_layout.h"
#include "platform/files/journal_recovery.h"
#include "platform/files/journal_yard.h"
#include "platform/files/record_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

using testing::Differences;
using testing::kLength;
using testing::Read;
using testing::Snapshot;
using testing::Take;
using testing::TheJournal;
using testing::Titles;
using testing::Unit;
using testing::Yard;

// A unit to commit: what the yard needs besides its files, and the work.
struct Work {
    const char* what;
    std::string unit;  // what the unit is, as the clerk knows it
    std::function<void(const Yard&)> prepare;
    std::function<void(const Yard&)> work;
    bool has_part;  // its commit point is the committed mark, not the clearing
};

// The unit of one folder: ALPHA.DAT's records overwritten, grown and BETA.DAT cut and grown, a
// file created.
void InOneFolder(const Yard& y) {
    Unit unit("ticket 5002");
    RecordFile& a = unit.Hold(y.data + "ALPHA.DAT", kLength);
    RecordFile& b = unit.Hold(y.data + "BETA.DAT", kLength);
    RecordFile& n = unit.Hold(y.data + "NEW.DAT", kLength);
    a.Put(2, "a2");
    a.Put(1500, "a1500");
    b.Truncate(10);
    b.Put(20, "b20");
    n.Put(3, "n3");
    unit.Commit();
}

// A unit whose journal is past 1 MiB (the old bytes of LONG.DAT, rewritten whole).
constexpr int kLongRecord = 4096;
constexpr int kLongRecords = 300;

void PrepareLong(const Yard& y) {
    RecordFile f(y.data + "LONG.DAT", kLongRecord, Access::ReadWrite, Share::Shared);
    for (int r = 1; r <= kLongRecords; ++r) f.Put(r, std::string(kLongRecord, static_cast<char>('a' + r % 26)));
}

void Long(const Yard& y) {
    Unit unit("ticket 5003");
    RecordFile& a = unit.Hold(y.data + "ALPHA.DAT", kLength);
    RecordFile& l = unit.Hold(y.data + "LONG.DAT", kLongRecord);
    a.Put(2, "a2");
    for (int r = 1; r <= kLongRecords; ++r) l.Put(r, std::string(kLongRecord, 'L'));
    unit.Commit();
}

const Work kWorks[] = {
    {"a unit with a part in the ledger folder", "ticket 5001", [](const Yard&) {}, testing::Work, true},
    {"a unit of one folder", "ticket 5002", [](const Yard&) {}, InOneFolder, false},
    {"a unit of one folder whose journal is past 1 MiB", "ticket 5003", PrepareLong, Long, false},
};

// The folders before the unit and after it, the work's own yard.
struct States {
    Snapshot before, after;
};

States StatesOf(const Work& w) {
    States s;
    {
        Yard y;
        w.prepare(y);
        s.before = Take(y.data);
    }
    Yard y;
    w.prepare(y);
    w.work(y);
    s.after = Take(y.data);
    return s;
}

// What a run of the work in a child process raised: the error's number (0: none) and text.
struct Raised {
    int number = 0;
    std::string description;
};

Raised RunFaulted(const Yard& y, const Work& w, int64_t n, WriteFaultAction action,
                  std::optional<int64_t> gone_from = std::nullopt) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return {-1, "no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        ArmWriteFault(n, action);
        if (gone_from) ArmSecondWriteFault(*gone_from, WriteFaultAction::Gone);
        std::string said = "0\n";
        try {
            w.work(y);
        } catch (const RuntimeError& e) {
            said = std::to_string(e.number()) + "\n" + e.description();
        }
        DisarmWriteFault();
        const bool sent = ::write(pipe_fds[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 2);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t got; (got = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {-1, "the run ended otherwise"};
    const size_t line = said.find('\n');
    return {std::atoi(said.c_str()), line == std::string::npos ? std::string() : said.substr(line + 1)};
}

// The write call of the work's commit point, found by its effect: the first call after which a
// kill leaves the unit's journal committed (its mark) or cleared (NULs, or cut to nothing) once
// the data files were written.
int64_t CommitPointCall(const Work& w, const States& states) {
    for (int64_t n = 2; n < 80; ++n) {
        Yard y;
        w.prepare(y);
        if (!testing::KilledAt(n, [&] { w.work(y); })) break;
        if (Take(y.data).at("ALPHA.DAT") == states.before.at("ALPHA.DAT")) continue;
        const std::string name = TheJournal(y.data);
        if (name.empty()) continue;
        const std::string head = Read(y.data + name).substr(0, 16);
        const bool done = w.has_part ? head.compare(0, 8, kJournalCommittedMark, 8) == 0
                                     : head.find_first_not_of('\0') == std::string::npos;
        if (done) return n - 1;
    }
    ADD_FAILURE() << "no write call of the commit marks the unit's journal";
    return 0;
}

enum class State { Before, After, Either };

std::string Name(State s) { return s == State::Before ? "before" : s == State::After ? "after" : "either"; }

TEST(CommitPoint, AFailedCommitPointLeavesBothFoldersAsOne) {
    // Write calls from the commit point's write: 0 the write itself, 1 its sync; with the head
    // written back (2 and 3), the put-back begins at 4.
    constexpr int64_t kPutBack = 4;
    struct Case {
        const char* what;
        int64_t at;  // from the commit point's write
        WriteFaultAction action;
        bool share_gone_in_put_back;  // and from every call of the put-back on in turn, the share gone
        bool may_stand;               // the error says the work may be on file
        State at_once;                // the folders as the failed commit leaves them
        State recovered;              // after the next start's recovery
        const char* titles;           // what that start tells the clerk
    };
    const Case cases[] = {
        {"the commit point's sync fails and the share is gone", 1, WriteFaultAction::Gone, false, true, State::After,
         State::After, ""},
        {"the commit point's write fails and the share is gone", 0, WriteFaultAction::Gone, false, true, State::After,
         State::Before, "WORK UNDONE"},
        {"the commit point's sync fails, then the share is gone in the put-back", 1, WriteFaultAction::Fail, true,
         false, State::Either, State::Before, "WORK UNDONE"},
        {"the commit point's sync fails alone", 1, WriteFaultAction::Fail, false, false, State::Before, State::Before,
         ""},
    };
    for (const Work& w : kWorks) {
        SCOPED_TRACE(w.what);
        const States states = StatesOf(w);
        const auto is = [&](const Snapshot& now, State s) {
            return (s != State::After && now == states.before) || (s != State::Before && now == states.after);
        };
        const int64_t point = CommitPointCall(w, states);
        ASSERT_GT(point, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            bool put_back_in_part = false;
            // The put-back's write calls (one a run of old bytes), every one of the first and a
            // spread of the rest.
            const int64_t first = point + kPutBack;
            for (int64_t gone = first; gone < first + 2000; gone += 1 + (gone - first) / 4) {
                SCOPED_TRACE(c.share_gone_in_put_back ? "the share gone from write call " + std::to_string(gone) : "");
                Yard y;
                w.prepare(y);
                const Raised raised = RunFaulted(y, w, point + c.at, c.action,
                                                 c.share_gone_in_put_back ? std::optional(gone) : std::nullopt);
                const Snapshot at_once = Take(y.data);
                const bool put_back_whole = at_once == states.before;
                put_back_in_part = put_back_in_part || !(put_back_whole || at_once == states.after);

                EXPECT_EQ(raised.number, 57) << raised.description;
                // The clerk is told the work may be on file, and to look it up after the next start
                // before entering it again (a ticket: the period close is run again).
                const bool may_stand = raised.description.find(w.unit + " may be on file") != std::string::npos &&
                                       raised.description.find("look " + w.unit +
                                                               " up after that start before entering it again") !=
                                           std::string::npos;
                EXPECT_EQ(may_stand, c.may_stand) << raised.description;
                if (c.at_once != State::Either) {
                    EXPECT_TRUE(is(at_once, c.at_once))
                        << "expected " << Name(c.at_once) << ": " << Differences(at_once, states.before);
                }

                // As a start does: the data folder's journals, then the ledger folder's.
                Recovery r = RecoverJournals(y.data);
                r.Add(RecoverJournals(y.ledger));
                const Snapshot recovered = Take(y.data);
                EXPECT_TRUE(is(recovered, c.recovered))
                    << "expected " << Name(c.recovered) << ": " << Differences(recovered, states.before);
                // The share gone once every file was put back: its last sync or the journals'
                // clearing failed, and the start may find the unit's journal to undo, or not.
                const std::string titles = Titles(r);
                if (c.share_gone_in_put_back && put_back_whole) {
                    EXPECT_TRUE(titles == "" || titles == "WORK UNDONE") << titles;
                } else {
                    EXPECT_EQ(titles, c.titles);
                }
                EXPECT_EQ(TheJournal(y.data), "");
                EXPECT_EQ(TheJournal(y.ledger), "");
                if (!c.share_gone_in_put_back || put_back_whole) break;
            }
            if (c.share_gone_in_put_back) {
                EXPECT_TRUE(put_back_in_part) << "no put-back was stopped half-way by the share gone";
            }
        }
    }
}

}  // namespace
}  // namespace corvane
