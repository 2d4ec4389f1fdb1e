// How each record routine of the commodity side meets another program that holds its file:
// the exclusive opens refuse every holder, the readers that keep writers out let other readers
// in, and the plain reads meet no one. A refused guarded routine ends the program through the
// error trap; an unguarded one hands error 70 to its caller.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/commodity/commodity_activity.h"
#include "common/yard_fixture.h"
#include "platform/files/other_program.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"
#include "support/hang_guard.h"

namespace corvane {
namespace {

using testing::OtherProgram;

// Builds a yard with one commodity, contract, vendor, shipper and ticket, each at record 1. It
// then loads each one into cur, so every routine in the table has a current record to read or
// write.
class CommoditySideSharing : public YardTest {
protected:
    CommoditySideSharing() {
        yard.StandardSettings();
        yard.AddCommodity(MakeCommodity("CORN", "CORN"));
        yard.AddContract(MakeContract("K1", "CORN", "V1"));
        yard.AddVendor(MakeVendor("V1", "VENDOR ONE"));
        yard.AddShipper(MakeShipper("S1", "SHIPPER ONE"));
        yard.AddTicket(MakeTicket("1001"));
        // The chained assignment sets all five record numbers to 1.
        cur.CommodityNo = cur.ContractSlot = cur.VendorRecNo = cur.ShipperRecNo = cur.TicketSlot = 1;
        GetContract(folder(), cur);
        GetVendor(folder(), cur);
        GetShipper(folder(), cur);
        GetTicket(folder(), cur);
        GetNextTicket(folder(), cur);
        PostCommodityActivity(folder(), cur, 1, 1, 1, 8095, "03-17-11");
    }
};

// One row per routine. It names the file and record length a holder opens, how the routine is
// called, whether a refusal goes through the error trap, and which holders the routine's own
// sharing clause turns away.
struct Routine {
    const char* name;
    const char* file;
    int length;
    std::function<void(const std::string&, CurrentRecords&)> call;
    // True when a refused open ends the program through the error trap. False when the refusal
    // reaches the caller as a RuntimeError.
    bool guarded;
    // The routine's clause keeps readers out, so a holder with Access::Read refuses it.
    bool denies_read;
    // The routine's clause keeps writers out, so a holder with Access::Write refuses it.
    bool denies_write;
    // The routine opens for writing, so a holder that keeps writers out (Share::LockWrite) refuses
    // it.
    bool writes;
};

struct Holder {
    const char* name;
    Access access;
    Share share;
};
// A plain reader, a plain writer and a reader that locks writers out. Between them they meet every
// clause in the table.
const Holder kHolders[] = {
    {"a reader", Access::Read, Share::Shared},
    {"a writer", Access::Write, Share::Shared},
    {"a reader keeping writers out", Access::Read, Share::LockWrite},
};

// The routine called while each holder holds its file, in a program of its own (a child process)
// on a copy of the yard: what went otherwise than its clause says, one line each.
std::string MeetHolders(const Routine& r, const std::string& folder, CurrentRecords& cur) {
    // Collects one line for each holder whose outcome differs from what the routine's row
    // predicts; an empty result means every holder met the expected outcome.
    std::string wrong;
    for (const Holder& h : kHolders) {
        // Example: LoadCommodityList (denies_read false, denies_write true, writes false) is
        // refused only by "a writer". PutCommodity, with all three true, is refused by all three
        // holders.
        const bool refused = (h.access == Access::Read && r.denies_read) ||
                             (h.access == Access::Write && r.denies_write) ||
                             (h.share == Share::LockWrite && r.writes);
        const std::string what = std::string(r.name) + " while " + h.name + " holds " + r.file + ": ";
        OtherProgram other;
        // A nonzero result means the holder never got the file, so the routine's behaviour could
        // not be judged for that holder.
        if (other.Open(folder + r.file, r.length, h.access, h.share) != 0) {
            wrong += what + "the holder could not open it\n";
            continue;
        }
        ScopedRecordingMessageBoxes boxes;
        // A guarded refusal must end the program. The OK answer closes the trap's message, and
        // returning normally from the call counts as wrong.
        if (refused && r.guarded) {
            boxes.Answer(mb::OK);
            try {
                r.call(folder, cur);
                wrong += what + "the program did not end\n";
            } catch (const ProgramEnded&) {
                // Exactly one message is expected, and it must be the permission-denied one.
                if (boxes.shown().size() != 1 || boxes.shown()[0].prompt != "Permission Denied. You Must Abort!.")
                    wrong += what + "not the one permission message\n";
            }
        } else if (refused) {
            // An unguarded refusal must reach the caller as a RuntimeError numbered
            // err::PermissionDenied. Any other number is recorded.
            try {
                r.call(folder, cur);
                wrong += what + "not refused\n";
            } catch (const RuntimeError& e) {
                if (e.number() != err::PermissionDenied) wrong += what + "error " + std::to_string(e.number()) + "\n";
            }
        } else {
            // When the routine is not refused, any exception (recorded with its what() text) and
            // any message box count as wrong.
            try {
                r.call(folder, cur);
            } catch (const std::exception& e) {
                wrong += what + e.what() + "\n";
            }
            if (!boxes.shown().empty()) wrong += what + "a message was shown\n";
        }
        // Whatever the outcome, the routine must leave none of its files open.
        if (OpenFileCount() != 0) wrong += what + "files left open\n";
    }
    return wrong;
}

// One routine meeting the holders in a child process, begun at once and read when asked.
class Meeting {
public:
    // Forks at once. The child copies the yard, runs MeetHolders on the copy, writes its report to
    // the pipe and exits with 0 only if the whole report went through. The parent keeps the read
    // end.
    Meeting(const Routine& r, const std::string& folder, CurrentRecords cur) : name_(r.name) {
        // Each routine gets its own copy folder, named after it, so routines running side by side
        // never hold each other's files.
        const std::string copy = folder + "copy-" + r.name + "/";
        int out[2];
        // When the pipe cannot be made, pid_ stays 0; if fork fails, pid_ is -1. Either way Wrong
        // reports "not started".
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        // Only the child runs this branch. It leaves through _exit, which skips the exit handlers
        // and static destructors it inherited from the parent.
        if (pid_ == 0) {
            ::close(out[0]);
            std::string wrong;
            try {
                std::filesystem::create_directory(copy);
                for (const auto& entry : std::filesystem::directory_iterator(folder))
                    if (entry.is_regular_file()) std::filesystem::copy_file(entry.path(), copy + entry.path().filename().string());
                // The copy is made inside the child, so the parent's yard stays as setup left it
                // for every other child.
                wrong = MeetHolders(r, copy, cur);
            } catch (const std::exception& e) {
                wrong = std::string(r.name) + ": " + e.what();
            }
            // A short write exits with 1, which Wrong reports as a failure even if the text read
            // back is empty.
            const bool written = ::write(out[1], wrong.data(), wrong.size()) == static_cast<ssize_t>(wrong.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(out[1]);
        // The parent closes its write end, so the read sees end of file once the child exits.
        from_child_ = out[0];
    }
    // Kills and reaps a child that is still running. After Wrong has run, pid_ is 0 and nothing is
    // killed.
    ~Meeting() {
        if (from_child_ >= 0) ::close(from_child_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // A copy would close the same descriptor and kill the same child a second time.
    Meeting(const Meeting&) = delete;
    Meeting& operator=(const Meeting&) = delete;

    const std::string& name() const { return name_; }

    // What went wrong, once the child has ended ("" when nothing did).
    std::string Wrong() {
        if (pid_ <= 0 || from_child_ < 0) return "not started";
        std::string wrong;
        // One deadline covers the whole read, not each poll. Because left shrinks on every pass, a
        // child that writes a little and then hangs still fails after kHangGuard.
        const auto give_up = std::chrono::steady_clock::now() + testing::kHangGuard;
        char buf[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - std::chrono::steady_clock::now());
            pollfd p{from_child_, POLLIN, 0};
            // Poll gives 1 when data or end of file is ready. A timeout (0) or an error (-1) both
            // count as the child not ending.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1) return wrong + "did not end";
            const ssize_t n = ::read(from_child_, buf, sizeof buf);
            // read gives 0 at end of file, once the child has exited and its write end is closed.
            if (n <= 0) break;
            wrong.append(buf, static_cast<size_t>(n));
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Clearing pid_ keeps the destructor from killing or waiting on a child that has already
        // been reaped.
        pid_ = 0;
        // A child killed by a signal, or one that exited with 1, fails even when its report is
        // empty.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) wrong += "the program did not end well";
        return wrong;
    }

private:
    std::string name_;
    pid_t pid_ = 0;
    int from_child_ = -1;
};

TEST_F(CommoditySideSharing, EachRoutineOpensItsFileWithItsSharingClause) {
    // Each row lists name, file, record length, call, guarded, denies_read, denies_write, writes.
    // For example, FindVendorRecord is unguarded and denies nothing, so every holder must let it
    // through without a message.
    const Routine routines[] = {
        {"LoadCommodityList", "COMMODS.DAT", 176, LoadCommodityList, true, false, true, false},
        {"GetCommodity", "COMMODS.DAT", 176, GetCommodity, true, false, false, false},
        {"PutCommodity", "COMMODS.DAT", 176, PutCommodity, true, true, true, true},
        {"GetPriceLock", "COMLOCK.DAT", 128, GetPriceLock, true, false, false, false},
        {"PutPriceLock", "COMLOCK.DAT", 128, PutPriceLock, true, true, true, true},
        {"LoadDockageTables", "COMMDOCK.DAT", 256, LoadDockageTables, true, true, true, true},
        {"LoadContractList", "CONTRACT.DAT", 128, LoadContractList, true, false, true, false},
        {"FindContractSlot", "CONTLIST.DAT", 256,
         [](const std::string& f, CurrentRecords&) {
             // FindContractSlot takes mode, key and slot by reference, so locals are needed. Mode
             // 0 with flag 0 only finds.
             int mode = 0, slot = 0;
             std::string key = "K1";
             FindContractSlot(f, mode, key, slot, 0);
         },
         true, true, true, true},
        {"GetContract", "CONTRACT.DAT", 128, GetContract, true, true, true, true},
        {"PutContract", "CONTRACT.DAT", 128, PutContract, true, true, true, true},
        {"GetVendor", "VENDOR.DAT", 157, GetVendor, true, true, true, true},
        {"PutVendor", "VENDOR.DAT", 157, PutVendor, true, true, true, true},
        {"FindVendorRecord", "VENDLIST.DAT", 900, [](const std::string& f, CurrentRecords&) { FindVendorRecord(f, "V1"); }, false,
         false, false, false},
        {"GetShipper", "SHIPPER.DAT", 132, GetShipper, false, true, true, true},
        {"PutShipper", "SHIPPER.DAT", 132, PutShipper, false, true, true, true},
        {"FindTicketSlot", "TICKLIST.DAT", 256,
         [](const std::string& f, CurrentRecords&) {
             // FindTicketSlot also works through reference arguments. Mode 0 makes this call a
             // plain find of ticket 1001.
             int slot = 0, mode = 0;
             std::string number = "1001", key;
             FindTicketSlot(f, slot, number, mode, 0, key);
         },
         true, true, true, true},
        {"GetTicket", "TICKET.DAT", 164, GetTicket, false, true, true, true},
        {"PutTicket", "TICKET.DAT", 164, PutTicket, false, true, true, true},
        {"GetNextTicket", "NXTICK.DAT", 128, GetNextTicket, false, true, true, true},
        {"BumpNextTicket", "NXTICK.DAT", 128, BumpNextTicket, false, true, true, true},
        {"PostCommodityActivity", "DLYPOINT.DAT", 16,
         [](const std::string& f, CurrentRecords& records) { PostCommodityActivity(f, records, 100, 1, 1, 8095, "03-17-11"); }, true, false, true,
         true},
    };
    // Each routine in a program of its own on a copy of the yard, all at once: a refused open
    // first waits for the holder, as an open waits for another program's save, so the waits run
    // side by side.
    std::vector<std::unique_ptr<Meeting>> meetings;
    // Every child is started before any report is read, so the waits of refused opens overlap
    // instead of adding up.
    for (const Routine& r : routines) meetings.push_back(std::make_unique<Meeting>(r, folder(), cur));
    // Reports are read in table order, each blocking until its child ends. When the vector goes
    // away, the destructors kill any child left behind.
    for (auto& m : meetings) {
        const std::string wrong = m->Wrong();
        EXPECT_EQ(wrong, "") << m->name();
    }
}

}  // namespace
}  // namespace corvane
