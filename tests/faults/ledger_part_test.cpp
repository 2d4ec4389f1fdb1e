// The ledger folder's part of a payment, judged by the folder its journal names and by the word of
// the unit's own journal, never by a file missing at a path: another workstation's data folder
// at the same path, a share that is not mounted at a start, a copy of the whole yard, a start
// whose unit's journal cannot be undone yet, and two yards on one ledger folder killed at any
// write call. The real vendorpay, on a yard whose LEDGRPOS.DAT names a ledger folder beside the
// data folder by an absolute path, stopped or killed at one of its write calls by the scenario
// runner.
#include <sys/wait.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "platform/files/folder_identity.h"
#include "platform/files/journal.h"
#include "platform/files/journal_files/journal_file.h"
#include "platform/files/journal_layout.h"
#include "platform/files/other_program.h"
#include "support/folder_bytes.h"
#include "support/journal_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

// The payment: its clean run, the states before it, and three write calls of its commit at which
// the ledger part is half written and whole (the unit's journal not yet committed), and at which
// the unit's journal is marked committed and its ledger part not yet cleared.
struct Payment {
    Clean clean;
    FolderState yard_before, ledger_before;
    int64_t half = 0, whole = 0, committed = 0;
};

// The journals of the folder that hold a unit's part with no files: parts undone in their folder
// and kept for the data folder they name.
size_t PartsLeft(const std::string& folder) {
    size_t left = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (!IsJournalName(e.path().filename().string())) continue;
        const ReadJournal read = testing::ReadJournalBytes(testing::ReadBytes(e.path().string()));
        if (read.kind == ReadJournal::Kind::Unit && read.contents.role == JournalContents::Role::Part &&
            read.contents.files.empty())
            ++left;
    }
    return left;
}

// A script that answers the recovery's question Yes.
std::string YesScript(const Site& site) {
    const std::string yes = site.root + "yes.scn";
    std::ofstream(yes) << "answer Yes\n";
    return yes;
}

// A script of a payment other than the demo's, whose tickets a payment killed after its data
// writes shows paid: ticket 1024 of the same vendor in full, its Ok pressed.
std::string OtherPaymentScript(const Site& site) {
    const std::string script = site.root + "other-payment.scn";
    std::ofstream(script) << "type txtVch DEMO-2\nkey Enter\ntype txtId KRUEG004\nkey Enter\ntype txtAmnt 1495.30\n"
                             "key Enter\ntype txtCheck 5002\nkey Enter\nkey Enter\ntype txtTck 1024\nkey Enter\n"
                             "key Enter\nexpect-focus cmdOk\nclick cmdOk\n";
    return script;
}

class LedgerPart : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        yards_ = new Yards;
        payment_ = new Payment;
        if (!yards_->error().empty()) return;
        payment_->clean = CleanRun(*yards_, kPayment);
        payment_->yard_before = YardBefore(*yards_, payment_->clean);
        payment_->ledger_before = Data(yards_->Named("before").ledger());
        payment_->whole = CommitPoint(*yards_, kPayment, payment_->clean.write_calls, true);
        if (payment_->whole > 0) payment_->half = FirstLedgerWrite(*yards_, kPayment, payment_->whole);
        if (payment_->whole > 0) payment_->committed = CommittedPoint(*yards_, kPayment, payment_->whole);
    }
    static void TearDownTestSuite() {
        delete payment_;
        delete yards_;
    }
    void SetUp() override {
        ASSERT_EQ(yards_->error(), "");
        ASSERT_GT(payment_->half, 0) << "no write call finds the payment's commit under way with its ledger part written";
        ASSERT_GT(payment_->committed, 0) << "no write call finds the payment committed with its ledger part not cleared";
    }

    // A fresh site whose payment was killed at its n-th write call.
    static Site Killed(const std::string& name, int64_t n, const std::string& ledger_of = "") {
        const Site site = yards_->Fresh(name, ledger_of);
        const Finished killed = RunScenario(kPayment.program, site.yard(), ScriptOf(kPayment), std::to_string(n) + ":kill");
        EXPECT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
        return site;
    }
    static Finished Start(const std::string& yard) { return RunScenario(kPayment.program, yard, yards_->Bare(), ""); }
    static Finished Pay(const std::string& yard) { return RunScenario(kPayment.program, yard, ScriptOf(kPayment), ""); }
    // The payment undone whole at a start: one message, and both folders as before it.
    static void ExpectUndoneWhole(const Site& site, const Finished& started) {
        EXPECT_EQ(Shown(Boxes(started.output)), "WORK UNDONE") << started.output;
        EXPECT_STATE(Data(site.yard()), payment_->yard_before);
        EXPECT_STATE(Data(site.ledger()), payment_->ledger_before);
    }

    // The first site's ledger folder loses its identity file, and a second yard on it pays: its
    // payment makes the ledger folder an identity anew.
    static Finished SecondYardMakesTheLedgerIdentityAnew(const Site& first, const std::string& first_name) {
        const Site second = yards_->Fresh("second", first_name);
        const std::string fid = first.ledger() + kFolderIdentityName;
        const std::string identity_then = testing::ReadBytes(fid);
        fs::remove(fid);
        const Finished paid = Pay(second.yard());
        EXPECT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
        EXPECT_TRUE(fs::exists(fid));
        EXPECT_NE(testing::ReadBytes(fid), identity_then);
        return paid;
    }

    static Yards* yards_;
    static Payment* payment_;
};
Yards* LedgerPart::yards_ = nullptr;
Payment* LedgerPart::payment_ = nullptr;

// Two workstations, each with its data folder on a disk of its own at one path, name one ledger
// folder on a share. The first is killed in its payment's commit; the second's start meets the
// first's ledger part, and finds at the path it names its own data folder, without the first's
// journal: the part waits, its files as the kill left them, until the first's start undoes both.
// (The second workstation is this machine with the first's folder moved aside for the moment.)
TEST_F(LedgerPart, AnotherWorkstationsDataFolderAtTheSamePathLeavesThePartToItsOwnStart) {
    for (const int64_t n : {payment_->half, payment_->whole}) {
        SCOPED_TRACE("killed at write call " + std::to_string(n));
        const Site site = Killed("workstations", n);
        const FolderState ledger_killed = Data(site.ledger());
        const std::string first = site.root + "first-workstation";
        fs::rename(site.yard(), first);
        fs::copy(yards_->Named("before").yard(), site.yard(), fs::copy_options::recursive);
        WriteLedgerSetting(site.yard(), site.ledger());

        const Finished second = Start(site.yard());
        EXPECT_EQ(Shown(Boxes(second.output)), "WORK WAITING TO BE UNDONE") << second.output;
        EXPECT_NE(second.output.find("is not the one its work was written from"), std::string::npos) << second.output;
        // Its question is not about its own data folder at that path.
        EXPECT_NE(second.output.find("The folder now at " + site.yard() + " is another one"), std::string::npos)
            << second.output;
        EXPECT_STATE(Data(site.ledger()), ledger_killed);

        fs::rename(site.yard(), site.root + "second-workstation");
        fs::rename(first, site.yard());
        ExpectUndoneWhole(site, Start(site.yard()));
    }
}

// The ledger share is not mounted when the yard starts after the kill (its mount point is an
// empty folder): the payment waits, its data folder as the kill left it. Mounted again, the next
// start undoes both folders.
TEST_F(LedgerPart, AShareNotMountedAtAStartKeepsThePaymentWaitingUntilItIs) {
    for (const int64_t n : {payment_->half, payment_->whole}) {
        SCOPED_TRACE("killed at write call " + std::to_string(n));
        const Site site = Killed("unmounted", n);
        const FolderState yard_killed = Data(site.yard());
        const std::string share = site.root + "share";
        fs::rename(site.ledger(), share);
        fs::create_directory(site.ledger());

        const Finished started = Start(site.yard());
        EXPECT_EQ(Shown(Boxes(started.output)), "WORK WAITING TO BE UNDONE") << started.output;
        EXPECT_NE(started.output.find("where it wrote is not the one it wrote in"), std::string::npos) << started.output;
        EXPECT_STATE(Data(site.yard()), yard_killed);
        EXPECT_TRUE(fs::is_empty(site.ledger()));

        fs::remove(site.ledger());
        fs::rename(share, site.ledger());
        ExpectUndoneWhole(site, Start(site.yard()));
    }
}

// The ledger share not mounted after the payment was killed in its commit, nothing at its path:
// the start says the payment waits for that folder and to put it back there (the clerk answers No,
// the default). A payment then is refused by that journal's error (70), which says so again, not
// by the ledger folder's absence alone, with nothing written. Mounted again, the start undoes both.
TEST_F(LedgerPart, APaymentOverWorkWaitingForItsLedgerFolderSaysToPutItBack) {
    const Site site = Killed("not-mounted", payment_->whole);
    const FolderState yard_killed = Data(site.yard());
    const std::string share = site.root + "share";
    fs::rename(site.ledger(), share);

    const Finished started = Start(site.yard());
    EXPECT_EQ(Shown(Boxes(started.output)), "WORK WAITING TO BE UNDONE") << started.output;
    EXPECT_NE(started.output.find("put the folder it wrote in back at that path"), std::string::npos) << started.output;
    // Another payment to the same vendor: its look-up of the vendor, whose files the killed one
    // half wrote, is refused at the field, saying to put the folder back (a save over those files
    // is refused with the same words: the unit of work's tests).
    const std::string script = site.root + "other-vendor.scn";
    std::ofstream(script) << "type txtVch DEMO-2\nkey Enter\ntype txtId KRUEG004\nkey Enter\nexpect-focus txtId\n";
    const Finished refused = RunScenario(kPayment.program, site.yard(), script, "");
    EXPECT_EQ(Shown(Boxes(refused.output)), "WORK WAITING TO BE UNDONE; WORK WAITING TO BE UNDONE") << refused.output;
    const size_t look = refused.output.rfind("WORK WAITING TO BE UNDONE");
    EXPECT_NE(refused.output.find("put the folder it wrote in back at that path", look), std::string::npos)
        << refused.output;
    EXPECT_STATE(Data(site.yard()), yard_killed);
    EXPECT_FALSE(fs::exists(site.ledger()));

    fs::rename(share, site.ledger());
    ExpectUndoneWhole(site, Start(site.yard()));
}

// A backup of the whole yard (the folder that holds the data folder and its ledger folder) taken
// while the payment commits, its LEDGRPOS.DAT pointed at its own ledger folder, is started: it
// undoes itself whole, and the live folders stay as the finished payment left them.
TEST_F(LedgerPart, ACopyOfTheWholeYardTakenDuringTheCommitUndoesItselfWhole) {
    for (const int64_t n : {payment_->half, payment_->whole}) {
        SCOPED_TRACE("stopped at write call " + std::to_string(n));
        const Site live = yards_->Fresh("live");
        const Site copy = yards_->Named("whole copy");
        const Finished run = RunScenario(kPayment.program, live.yard(), ScriptOf(kPayment), std::to_string(n) + ":stop", [&] {
            std::error_code ec;
            fs::remove_all(copy.root, ec);
            fs::copy(live.root, copy.root, fs::copy_options::recursive);
        });
        ASSERT_TRUE(run.stopped);
        ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.output;
        WriteLedgerSetting(copy.yard(), copy.ledger());

        ExpectUndoneWhole(copy, Start(copy.yard()));
        EXPECT_STATE(Data(live.yard()), payment_->clean.yard);
        EXPECT_STATE(Data(live.ledger()), payment_->clean.ledger);
    }
}

// A payment killed in its commit, then TICKET.DAT held by another program when a program starts:
// the payment waits whole (its ledger part is not undone beside it), and the clerk is told once.
// Once the file is let go, the next start undoes both folders.
TEST_F(LedgerPart, AStartUndoesNoPartOfAPaymentThatWaits) {
    const Site site = Killed("waiting", payment_->whole);
    const FolderState yard_killed = Data(site.yard()), ledger_killed = Data(site.ledger());
    {
        testing::OtherProgram other;
        ASSERT_EQ(other.Open(site.yard() + "TICKET.DAT", 164, Access::Read, Share::Shared), 0);
        const Finished started = Start(site.yard());
        EXPECT_EQ(Shown(Boxes(started.output)), "WORK WAITING TO BE UNDONE") << started.output;
        EXPECT_STATE(Data(site.yard()), yard_killed);
        EXPECT_STATE(Data(site.ledger()), ledger_killed);
    }
    ExpectUndoneWhole(site, Start(site.yard()));
}

// Two yards whose settings name one ledger folder. The first's payment killed at any write call,
// then a payment of the second, then the first started again: the ledger holds the second's
// payment and the first's exactly where the first's data folder holds it, once. The second's
// clerk is told of the first's work undone in the ledger as the first yard's, with nothing of
// its own to enter again; the first's clerk, at the first's start.
TEST_F(LedgerPart, TwoYardsOnOneLedgerFolderKeepEachPaymentWhereItsYardHasIt) {
    const Site both = yards_->Fresh("both");
    const Site other = yards_->Fresh("both-second", "both");
    ASSERT_TRUE(WIFEXITED(Pay(both.yard()).status));
    ASSERT_TRUE(WIFEXITED(Pay(other.yard()).status));
    const FolderState ledger_both = Data(both.ledger());
    ASSERT_NE(ledger_both, payment_->clean.ledger);

#ifdef CORVANE_FAULT_SPREAD_LIMIT
    const int64_t step = std::max<int64_t>(1, payment_->clean.write_calls / CORVANE_FAULT_SPREAD_LIMIT);
#else
    const int64_t step = 1;
#endif
    for (int64_t n = 1; n <= payment_->clean.write_calls; n += step) {
        SCOPED_TRACE("the first killed at write call " + std::to_string(n));
        const Site first = Killed("first", n);
        const Site second = yards_->Fresh("second", "first");
        const Finished paid = Pay(second.yard());
        ASSERT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
        EXPECT_STATE(Data(second.yard()), payment_->clean.yard);
        if (n == payment_->whole) {
            // The first's part undone here, told as the first yard's work.
            EXPECT_NE(paid.output.find("A program working on the data folder " + first.yard()), std::string::npos)
                << paid.output;
            EXPECT_NE(paid.output.find("nothing is to be entered again here"), std::string::npos) << paid.output;
        }
        Start(first.yard());
        const FolderState yard = Data(first.yard()), ledger = Data(first.ledger());
        const bool undone = yard == payment_->yard_before && ledger == payment_->clean.ledger;
        const bool kept = yard == payment_->clean.yard && ledger == ledger_both;
        EXPECT_TRUE(undone || kept) << "the first's data folder against the state before: "
                                    << Differences(yard, payment_->yard_before)
                                    << "\nagainst its payment: " << Differences(yard, payment_->clean.yard)
                                    << "\nthe ledger against the second's payment alone: "
                                    << Differences(ledger, payment_->clean.ledger)
                                    << "\nagainst both payments: " << Differences(ledger, ledger_both);
    }
}

// The payment killed in its commit (its ledger part half written or whole, or after its unit's
// journal was marked committed and before its part was cleared), then, before the next start, its
// data folder moved to another path (a new disk after a crash) or its identity file lost in one
// of the ways a folder loses a file: the start finds its part by what the two journals say of
// each other, and both folders end together, before the payment where it had not committed and
// after it where it had. The next payment is not refused, and the identity file is made again.
TEST_F(LedgerPart, AMovedDataFolderOrALostIdentityFileKeepsThePaymentWhole) {
    struct Damage {
        const char* what;
        std::function<void(const std::string& fid)> make;
    };
    const Damage damages[] = {
        {"moved", nullptr},
        {"its identity file deleted", [](const std::string& fid) { fs::remove(fid); }},
        {"its identity file cut short", [](const std::string& fid) { fs::resize_file(fid, 10); }},
        {"a link in its place", [](const std::string& fid) {
             fs::remove(fid);
             fs::create_symlink("LEDGRPOS.DAT", fid);
         }},
        {"a FIFO in its place", [](const std::string& fid) {
             fs::remove(fid);
             ASSERT_EQ(::mkfifo(fid.c_str(), 0644), 0);
         }},
        {"a folder in its place", [](const std::string& fid) {
             fs::remove(fid);
             fs::create_directory(fid);
         }},
    };
    for (const Damage& damage : damages) {
#ifdef CORVANE_FAULT_SPREAD_LIMIT
        // The sanitizer build runs every program many times slower: the move and two files.
        if (&damage != &damages[0] && &damage != &damages[1] && &damage != &damages[4]) continue;
#endif
        for (const int64_t n : {payment_->half, payment_->whole, payment_->committed}) {
            SCOPED_TRACE(std::string(damage.what) + ", killed at write call " + std::to_string(n));
            const Site site = Killed("damaged", n);
            std::string yard = site.yard();
            ASSERT_TRUE(fs::exists(yard + kFolderIdentityName));
            if (damage.make) {
                damage.make(yard + kFolderIdentityName);
            } else {
                yard = site.root + "new-disk/";
                fs::rename(site.yard(), yard);
            }

            const Finished started = Start(yard);
            const bool committed = n == payment_->committed;
            EXPECT_EQ(Shown(Boxes(started.output)), committed ? "" : "WORK UNDONE") << started.output;
            EXPECT_STATE(Data(yard), committed ? payment_->clean.yard : payment_->yard_before);
            EXPECT_STATE(WithoutJournals(Data(site.ledger())),
                         committed ? payment_->clean.ledger : payment_->ledger_before);
            EXPECT_TRUE(JournalMarks(yard).empty());
            // A moved folder cannot be told from a copy whose original is away: its part, undone,
            // stays as a record with no files for the folder at the path it names.
            EXPECT_EQ(PartsLeft(site.ledger()), !damage.make && !committed ? 1u : 0u);
            EXPECT_EQ(JournalMarks(site.ledger()).size(), PartsLeft(site.ledger()));

            if (committed) continue;
            // The payment entered again goes through, once, and the folder has an identity again.
            const Finished paid = Pay(yard);
            ASSERT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
            EXPECT_EQ(Shown(Boxes(paid.output)).find("WORK"), std::string::npos) << paid.output;
            EXPECT_STATE(Data(yard), payment_->clean.yard);
            EXPECT_STATE(WithoutJournals(Data(site.ledger())), payment_->clean.ledger);
            EXPECT_EQ(testing::ReadBytes(yard + kFolderIdentityName).size(), 24u);
        }
    }
}

// The ledger folder's identity file lost while the payment waits to be undone (deleted, or the
// ledger folder restored from a backup taken before it had one): the start finds the part there
// all the same and undoes both folders. And where a second yard on that ledger folder first
// undoes the part as the first's work and its own payment makes the ledger folder an identity
// anew, the first yard's start still finds its part and undoes the rest.
TEST_F(LedgerPart, ALedgerFolderThatLostItsIdentityFileStillHoldsThePart) {
    {
        const Site site = Killed("ledger-lost", payment_->whole);
        fs::remove(site.ledger() + kFolderIdentityName);
        ExpectUndoneWhole(site, Start(site.yard()));
    }
    const Site first = Killed("first", payment_->whole);
    const Finished paid = SecondYardMakesTheLedgerIdentityAnew(first, "first");
    EXPECT_NE(paid.output.find("A program working on the data folder " + first.yard()), std::string::npos)
        << paid.output;

    const Finished started = Start(first.yard());
    EXPECT_EQ(Shown(Boxes(started.output)), "WORK UNDONE") << started.output;
    EXPECT_STATE(Data(first.yard()), payment_->yard_before);
    EXPECT_STATE(Data(first.ledger()), payment_->clean.ledger) << "the second's payment alone";
    EXPECT_TRUE(JournalMarks(first.yard()).empty() && JournalMarks(first.ledger()).empty());
}

// A copy of the data folder alone (its LEDGRPOS.DAT naming the live ledger folder by its absolute
// path), taken after the payment was killed in its commit, is started: it undoes its own copy,
// and, as a start of another yard on that ledger folder would, the payment's part there as the
// live data folder's work; the clerk is told both, in one message. Where a file of the copy is
// held meanwhile, the copy's own work waits and the message says what was undone besides. The
// live data folder's start then undoes the rest: both folders as before the payment.
TEST_F(LedgerPart, ACopyOfTheDataFolderAloneSaysWhatItsStartUndid) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "a file of the copy held" : "nothing held");
        const Site live = Killed("live", payment_->whole);
        const std::string copy = live.root + "copy/";
        fs::copy(live.yard(), copy, fs::copy_options::recursive);
        std::string said;
        {
            testing::OtherProgram other;
            if (held) {
                ASSERT_EQ(other.Open(copy + "TICKET.DAT", 164, Access::Read, Share::Shared), 0);
            }
            const Finished started = Start(copy);
            said = started.output;
            EXPECT_EQ(Shown(Boxes(said)), held ? "WORK WAITING TO BE UNDONE" : "WORK UNDONE") << said;
        }
        EXPECT_NE(said.find("the ledger folder " + live.ledger() + " was undone"), std::string::npos) << said;
        EXPECT_EQ(said.find("not undone from here"), std::string::npos) << said;
        EXPECT_STATE(WithoutJournals(Data(live.ledger())), payment_->ledger_before);
        if (held) {
            EXPECT_NE(said.find("the rest of its work waits to be undone"), std::string::npos) << said;
            const Finished again = Start(copy);
            EXPECT_EQ(Shown(Boxes(again.output)), "WORK UNDONE") << again.output;
        } else {
            EXPECT_NE(said.find("This data folder is a copy of the data folder " + live.yard()), std::string::npos)
                << said;
        }
        EXPECT_STATE(WithoutJournals(Data(copy)), payment_->yard_before);

        ExpectUndoneWhole(live, Start(live.yard()));
    }
}

// Two yards on one ledger folder; the first's payment killed in its commit, and its data folder
// then lost (its workstation gone). The second's start asks whether that folder is lost for good:
// answered No (Enter), the part waits and the second's payment is refused; answered Yes, the part
// is undone in the ledger folder alone and the second pays. Should the first's folder come back
// after all (a backup of it put back at its place), its start undoes the rest of the payment.
TEST_F(LedgerPart, APartWaitingForADataFolderLostForGoodIsUndoneAloneWhenTheClerkSaysSo) {
    const Site first = Killed("lost", payment_->whole);
    const Site second = yards_->Fresh("second", "lost");
    const FolderState ledger_killed = Data(first.ledger());
    const std::string backup = first.root + "backup/";
    fs::rename(first.yard(), backup);

    const Finished asked = Start(second.yard());
    EXPECT_EQ(Shown(Boxes(asked.output)), "WORK WAITING TO BE UNDONE") << asked.output;
    EXPECT_NE(asked.output.find("MSGBOX 308 "), std::string::npos) << "a question, No the default: " << asked.output;
    EXPECT_NE(asked.output.find("Undo it there now?"), std::string::npos) << asked.output;
    EXPECT_STATE(Data(first.ledger()), ledger_killed);
    const Finished refused = Pay(second.yard());
    EXPECT_NE(Shown(Boxes(refused.output)).find("WORK WAITING TO BE UNDONE"), std::string::npos) << refused.output;
    EXPECT_STATE(Data(second.yard()), Data(yards_->Named("before").yard()));
    EXPECT_STATE(Data(first.ledger()), ledger_killed);

    const Finished undone = RunScenario(kPayment.program, second.yard(), YesScript(first), "");
    EXPECT_EQ(Shown(Boxes(undone.output)), "WORK WAITING TO BE UNDONE; WORK UNDONE") << undone.output;
    EXPECT_NE(undone.output.find("As asked"), std::string::npos) << undone.output;
    EXPECT_STATE(WithoutJournals(Data(first.ledger())), payment_->ledger_before);
    const Finished paid = Pay(second.yard());
    ASSERT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
    EXPECT_STATE(Data(second.yard()), payment_->clean.yard);
    EXPECT_STATE(WithoutJournals(Data(first.ledger())), payment_->clean.ledger);

    fs::rename(backup, first.yard());
    const Finished back = Start(first.yard());
    EXPECT_EQ(Shown(Boxes(back.output)), "WORK UNDONE") << back.output;
    EXPECT_STATE(Data(first.yard()), payment_->yard_before);
    EXPECT_STATE(Data(first.ledger()), payment_->clean.ledger) << "the second's payment alone";
}

// Whether every file of `expected` is in `now` with the same bytes (a close killed after its
// commit point has not yet removed the closed period's daily work files).
bool Keeps(const FolderState& now, const FolderState& expected) {
    for (const auto& [name, bytes] : expected)
        if (!now.count(name) || now.at(name) != bytes) return false;
    return true;
}

// Two yards on one ledger folder; the first's work killed after its unit's journal was marked
// committed and before its ledger part was cleared, and its data folder then away. The second's
// start asks whether that folder is lost for good, saying that Yes takes the work out of the
// ledger folder even where it was saved, and that this yard's saves over those files are refused
// meanwhile; answered Yes, the part is undone there alone, and the box says what becomes of the
// work should the folder come back. It comes back: its start keeps the work, which was saved there,
// and tells its clerk that the ledger folder lost the posting, to be made again. The payment and
// the period close alike.
TEST_F(LedgerPart, ASavedWorkUndoneInTheLedgerOnRequestIsToldWhereItWasSaved) {
    for (const Work& work : {kPayment, kClose}) {
        SCOPED_TRACE(work.program);
        const bool payment = std::string(work.program) == kPayment.program;
        const Clean clean = payment ? payment_->clean : CleanRun(*yards_, work);
        const int64_t committed =
            payment ? payment_->committed
                    : CommittedPoint(*yards_, work, CommitPoint(*yards_, work, clean.write_calls, true));
        ASSERT_GT(committed, 0) << "no write call finds the work committed with its ledger part not cleared";
        const Site first = yards_->Fresh("saved");
        const Finished killed =
            RunScenario(work.program, first.yard(), ScriptOf(work), std::to_string(committed) + ":kill");
        ASSERT_TRUE(WIFSIGNALED(killed.status)) << killed.output;
        const Site second = yards_->Fresh("second", "saved");
        const std::string away = first.root + "away/";
        fs::rename(first.yard(), away);

        const Finished asked = RunScenario(kPayment.program, second.yard(), YesScript(second), "");
        EXPECT_EQ(Shown(Boxes(asked.output)), "WORK WAITING TO BE UNDONE; WORK UNDONE") << asked.output;
        EXPECT_NE(asked.output.find("out of the ledger folder even where it was saved on that workstation"),
                  std::string::npos)
            << asked.output;
        EXPECT_NE(asked.output.find("this yard's saves that write them are refused"), std::string::npos)
            << asked.output;
        EXPECT_NE(asked.output.find("where it had, that folder keeps it"), std::string::npos) << asked.output;
        EXPECT_STATE(WithoutJournals(Data(first.ledger())), payment_->ledger_before);

        fs::rename(away, first.yard());
        const Finished back = Start(first.yard());
        EXPECT_EQ(Shown(Boxes(back.output)), "LEDGER POSTING UNDONE") << back.output;
        EXPECT_NE(back.output.find("have its posting made again in the ledger folder " + first.ledger()),
                  std::string::npos)
            << back.output;
        EXPECT_TRUE(Keeps(Data(first.yard()), clean.yard)) << "the work, saved here, is kept: "
                                                         << Differences(Data(first.yard()), clean.yard);
        EXPECT_STATE(Data(first.ledger()), payment_->ledger_before) << "and no journal is left";
        EXPECT_EQ(Shown(Boxes(Start(first.yard()).output)), "") << "told once";
    }
}

// A copy of the data folder alone, taken while the payment commits, started while the original is
// away from its path (off, or not mounted): it cannot be told from the data folder moved, and
// undoes its own copy and the payment's part in the ledger folder, which stays there as a record
// with no files. The original, back at its path, learns of it at its start: where the payment had
// committed there, it keeps it and its clerk is told that the ledger folder lost the posting; where
// it had not, it is undone, and its clerk is told that the ledger folder's part was undone there
// already from elsewhere (not that it was kept).
TEST_F(LedgerPart, ACopyStartedWhileTheOriginalIsAwayIsToldAtTheOriginalsStart) {
    struct Row {
        const char* what;
        int64_t copied_at, killed_at;
        bool committed;
    };
    const Row rows[] = {{"the original committed", payment_->whole, payment_->committed, true},
                        {"the original not committed", payment_->half, payment_->whole, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Site live = yards_->Fresh("live");
        const std::string copy = live.root + "copy/";
        const Finished run = RunScenario(
            kPayment.program, live.yard(), ScriptOf(kPayment),
            std::to_string(row.copied_at) + ":stop," + std::to_string(row.killed_at) + ":kill",
            [&] { fs::copy(live.yard(), copy, fs::copy_options::recursive); });
        ASSERT_TRUE(run.stopped);
        ASSERT_TRUE(WIFSIGNALED(run.status)) << run.output;
        const std::string away = live.root + "away/";
        fs::rename(live.yard(), away);

        const Finished copied = Start(copy);
        EXPECT_EQ(Shown(Boxes(copied.output)), "WORK UNDONE") << copied.output;
        EXPECT_STATE(WithoutJournals(Data(copy)), payment_->yard_before);
        EXPECT_STATE(WithoutJournals(Data(live.ledger())), payment_->ledger_before);
        EXPECT_EQ(PartsLeft(live.ledger()), 1u);

        fs::rename(away, live.yard());
        const Finished back = Start(live.yard());
        if (row.committed) {
            EXPECT_EQ(Shown(Boxes(back.output)), "LEDGER POSTING UNDONE") << back.output;
            EXPECT_STATE(Data(live.yard()), payment_->clean.yard);
        } else {
            EXPECT_EQ(Shown(Boxes(back.output)), "WORK UNDONE") << back.output;
            EXPECT_NE(back.output.find("had been undone there already from elsewhere"), std::string::npos)
                << back.output;
            EXPECT_EQ(back.output.find("kept as"), std::string::npos) << back.output;
            EXPECT_STATE(Data(live.yard()), payment_->yard_before);
        }
        EXPECT_STATE(Data(live.ledger()), payment_->ledger_before) << "and no journal is left";
    }
}

// The payment killed in its commit, then its ledger folder moved and LEDGRPOS.DAT pointed at its
// new place: the start waits, and says to put the ledger folder back at the path where the payment
// wrote until a program has started once (as does the refusal of a save over its files, which
// gives the same reason). Asked whether that ledger folder is lost for good (No the default), Yes undoes the payment in the
// data folder alone; a start on the ledger folder at its new place then undoes the rest there.
TEST_F(LedgerPart, ALedgerFolderMovedWhileThePaymentWaitsIsToBePutBackOrGivenUp) {
    const Site site = Killed("ledger-moved", payment_->whole);
    const FolderState yard_killed = Data(site.yard());
    const std::string moved = site.root + "gl-moved/";
    fs::rename(site.ledger(), moved);
    WriteLedgerSetting(site.yard(), moved);

    const Finished started = Start(site.yard());
    EXPECT_EQ(Shown(Boxes(started.output)), "WORK WAITING TO BE UNDONE") << started.output;
    EXPECT_NE(started.output.find("put the folder it wrote in back at that path"), std::string::npos) << started.output;
    EXPECT_NE(started.output.find("MSGBOX 308 "), std::string::npos) << "a question, No the default: " << started.output;
    EXPECT_STATE(Data(site.yard()), yard_killed);
    // Answered No (Enter), it waits: the next start asks again, with nothing written.
    EXPECT_EQ(Shown(Boxes(Start(site.yard()).output)), "WORK WAITING TO BE UNDONE");
    EXPECT_STATE(Data(site.yard()), yard_killed);

    const Finished undone = RunScenario(kPayment.program, site.yard(), YesScript(site), "");
    EXPECT_EQ(Shown(Boxes(undone.output)), "WORK WAITING TO BE UNDONE; WORK UNDONE") << undone.output;
    EXPECT_NE(undone.output.find("undone here alone"), std::string::npos) << undone.output;
    EXPECT_STATE(WithoutJournals(Data(site.yard())), payment_->yard_before);
    // Its journal stays as a record with no files for the part the ledger folder holds.
    EXPECT_EQ(JournalMarks(site.yard()).size(), 1u);

    // A start on the ledger folder at its new place undoes the rest there: nothing of the payment is
    // on file in either folder, and the record goes.
    const Finished rest = Start(site.yard());
    EXPECT_EQ(Shown(Boxes(rest.output)), "WORK UNDONE") << rest.output;
    EXPECT_NE(rest.output.find("nothing of it is on file in either folder"), std::string::npos) << rest.output;
    EXPECT_STATE(Data(moved), payment_->ledger_before);
    EXPECT_STATE(Data(site.yard()), payment_->yard_before);
    EXPECT_TRUE(JournalMarks(site.yard()).empty() && JournalMarks(moved).empty());
}

// The payment killed once its ledger part was cleared and before its own journal was; its ledger
// folder's identity file then lost, and made anew by a second yard's payment there. The first's
// start cannot tell that folder for the one its journal names (another identity, and no journal
// of its work there): it says the payment is saved and asks whether to let its journal go, No the
// default. Yes lets it go, and both folders keep both payments.
TEST_F(LedgerPart, ASavedPaymentWaitingForItsLedgerFolderIsToldAndMayBeLetGo) {
    const int64_t cleared = CommittedPoint(*yards_, kPayment, payment_->committed, std::string(8, '\0'));
    ASSERT_GT(cleared, 0) << "no write call finds the payment committed with its ledger part cleared";
    const Site first = Killed("cleared", cleared);
    SecondYardMakesTheLedgerIdentityAnew(first, "cleared");
    const FolderState ledger_both = Data(first.ledger());

    const Finished asked = Start(first.yard());
    EXPECT_EQ(Shown(Boxes(asked.output)), "WORK WAITING TO BE FINISHED") << asked.output;
    EXPECT_NE(asked.output.find("is saved in this data folder"), std::string::npos) << asked.output;
    EXPECT_NE(asked.output.find("MSGBOX 308 "), std::string::npos) << "a question, No the default: " << asked.output;
    EXPECT_STATE(Data(first.yard()), payment_->clean.yard);
    EXPECT_EQ(JournalMarks(first.yard()), std::vector<std::string>{"CVJDONE5"});

    const Finished let_go = RunScenario(kPayment.program, first.yard(), YesScript(first), "");
    EXPECT_EQ(Shown(Boxes(let_go.output)), "WORK WAITING TO BE FINISHED; JOURNAL LET GO") << let_go.output;
    // Kept as a record with no files, which says nothing at the next start.
    EXPECT_EQ(JournalMarks(first.yard()), std::vector<std::string>{"CVJDONE5"});
    EXPECT_EQ(Shown(Boxes(Start(first.yard()).output)), "");
    EXPECT_STATE(Data(first.yard()), payment_->clean.yard);
    EXPECT_STATE(Data(first.ledger()), ledger_both);
}

// The payment killed in its commit, after its committed mark or before it, and its ledger share
// then not mounted (nothing at its path): the start asks whether that ledger folder is lost for
// good, and the clerk answers Yes. The committed payment's journal is let go, the other's work
// undone in the data folder alone; each journal stays as a record with no files, which says
// nothing at the starts that follow. The share mounted again, the first start that meets the
// ledger part (the yard's own, or another yard's on that ledger folder) finishes the committed
// payment there, keeping it, and says so (naming the data folder whose work it is, to another
// yard's clerk), and undoes the other, saying that nothing of it is on file in either folder; the
// record goes with the part, or at the yard's next start.
TEST_F(LedgerPart, AFolderThatComesBackAfterYesIsFinishedOrUndoneAsTheRecordSays) {
    struct Row {
        bool committed;
        bool other_yard_first;
    };
    for (const Row row : {Row{true, false}, Row{true, true}, Row{false, false}, Row{false, true}}) {
        SCOPED_TRACE(std::string(row.committed ? "committed" : "not committed") +
                     (row.other_yard_first ? ", another yard's start first" : ", its own start first"));
        const Site first = Killed("back", row.committed ? payment_->committed : payment_->whole);
        const Site second = yards_->Fresh("second", "back");
        const std::string share = first.root + "share";
        fs::rename(first.ledger(), share);

        const Finished yes = RunScenario(kPayment.program, first.yard(), YesScript(first), "");
        EXPECT_EQ(Shown(Boxes(yes.output)), row.committed ? "WORK WAITING TO BE FINISHED; JOURNAL LET GO"
                                                          : "WORK WAITING TO BE UNDONE; WORK UNDONE")
            << yes.output;
        EXPECT_EQ(JournalMarks(first.yard()).size(), 1u) << "a record of the unit stays";
        EXPECT_EQ(Shown(Boxes(Start(first.yard()).output)), "") << "and says nothing";

        fs::rename(share, first.ledger());
        const Finished back = Start((row.other_yard_first ? second : first).yard());
        if (row.committed) {
            EXPECT_EQ(Shown(Boxes(back.output)), "WORK FINISHED") << back.output;
            EXPECT_NE(back.output.find("finished as it was saved: the work is whole in both folders"),
                      std::string::npos)
                << back.output;
            EXPECT_EQ(back.output.find("(the work of the data folder") != std::string::npos, row.other_yard_first)
                << back.output;
        } else {
            EXPECT_EQ(Shown(Boxes(back.output)), "WORK UNDONE") << back.output;
            EXPECT_NE(back.output.find("nothing of it is on file in either folder"), std::string::npos) << back.output;
            EXPECT_NE(back.output.find(row.other_yard_first ? "entered again there, not here" : "Enter it again"),
                      std::string::npos)
                << back.output;
        }
        EXPECT_TRUE(JournalMarks(first.ledger()).empty());
        if (row.other_yard_first) {
            EXPECT_EQ(Shown(Boxes(Start(first.yard()).output)), "");
        }
        EXPECT_TRUE(JournalMarks(first.yard()).empty());
        EXPECT_STATE(Data(first.yard()), row.committed ? payment_->clean.yard : payment_->yard_before);
        EXPECT_STATE(Data(first.ledger()), row.committed ? payment_->clean.ledger : payment_->ledger_before);
    }
}

// The data folder loses its identity file while a saved payment's journal waits for a ledger
// folder it cannot tell for its own (made an identity anew by another yard), answered No, or after
// it was let go (a record): the next payment is not refused for it (the ledger part of a saved
// payment finds its journal whatever identity the data folder carries), and the data folder gets
// an identity again.
TEST_F(LedgerPart, ASavedPaymentsJournalKeepsNoIdentityFromBeingMade) {
    const int64_t cleared = CommittedPoint(*yards_, kPayment, payment_->committed, std::string(8, '\0'));
    ASSERT_GT(cleared, 0) << "no write call finds the payment committed with its ledger part cleared";
    for (const bool let_go : {false, true}) {
        SCOPED_TRACE(let_go ? "its journal let go" : "its journal waiting");
        const Site first = Killed("identity", cleared);
        SecondYardMakesTheLedgerIdentityAnew(first, "identity");
        const Finished started = RunScenario(kPayment.program, first.yard(), let_go ? YesScript(first) : yards_->Bare(), "");
        EXPECT_EQ(Shown(Boxes(started.output)).rfind("WORK WAITING TO BE FINISHED", 0), 0u) << started.output;
        const std::string fid = first.yard() + kFolderIdentityName;
        fs::remove(fid);

        const Finished paid = RunScenario(kPayment.program, first.yard(), OtherPaymentScript(first), "");
        EXPECT_TRUE(WIFEXITED(paid.status) && WEXITSTATUS(paid.status) == 0) << paid.output;
        EXPECT_EQ(paid.output.find("FOLDER IDENTITY FILE"), std::string::npos) << paid.output;
        EXPECT_EQ(testing::ReadBytes(fid).size(), 24u);
    }
}

}  // namespace
}  // namespace corvane::faults
