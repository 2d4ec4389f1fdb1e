// A data folder taken from under a program whose screen is open: a share let go (a bind mount
// unmounted, leaving its empty mount point), the folder renamed away, or renamed away with an empty
// folder put at its path. The program's save (or report run) tells the clerk that its data folder
// is not there, naming it, and makes and writes nothing, there or anywhere (the customer payment's
// export file included); its screen stays as it was. The folder back, the same press, nothing typed again,
// saves the work once. A look-up meanwhile is told the same and keeps the ID typed. Each program is
// the real one fed its walk a line at a time, in a mount namespace of the test's own.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "faults/write_paths.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

namespace fs = std::filesystem;

// How the data folder leaves its path, what the clerk is told of it after its path, and whether
// the box says to put it back and press again (else: to start the program again from its yard). The
// share here is a folder of the same disk, so its empty mount point is another folder of that disk.
struct Absence {
    const char* name;
    enum class Kind { ShareLetGo, Renamed, EmptyFolderInItsPlace } kind;
    const char* told;
    bool put_back;
};
constexpr const char* kAnotherFolder =
    " this program was started in is not at that path any more: the folder there now is another one";
const Absence kAbsences[] = {
    {"a share let go", Absence::Kind::ShareLetGo, kAnotherFolder, false},
    {"renamed away", Absence::Kind::Renamed,
     " this program was started in is not there: a share no longer mounted, or a folder moved, renamed or removed",
     true},
    {"an empty folder in its place", Absence::Kind::EmptyFolderInItsPlace, kAnotherFolder, false},
};

// The site's data folder as the program is started on it, and its comings and goings. A share is
// the yard bind-mounted at share/; otherwise the program works on the yard itself.
class YardAway {
public:
    YardAway(const Site& site, const Absence& absence) : site_(site), absence_(absence) {
        if (absence_.kind == Absence::Kind::ShareLetGo) {
            fs::create_directory(Folder());
            mounted_ = ::mount(site_.yard().c_str(), Folder().c_str(), nullptr, MS_BIND, nullptr) == 0;
            EXPECT_TRUE(mounted_) << "the share could not be mounted";
        }
    }
    ~YardAway() {
        if (mounted_) ::umount2(Folder().c_str(), MNT_DETACH);
    }
    YardAway(const YardAway&) = delete;
    YardAway& operator=(const YardAway&) = delete;

    // The folder the program is started on.
    std::string Folder() const {
        return absence_.kind == Absence::Kind::ShareLetGo ? site_.root + "share/" : site_.yard();
    }
    // Where the data is while it is away.
    std::string Data() const { return absence_.kind == Absence::Kind::ShareLetGo ? site_.yard() : site_.root + "away/"; }

    void TakeAway() {
        switch (absence_.kind) {
            case Absence::Kind::ShareLetGo:
                // Let go lazily, as a share is when a clerk's program may still hold something there.
                ASSERT_EQ(::umount2(Folder().c_str(), MNT_DETACH), 0);
                mounted_ = false;
                break;
            case Absence::Kind::Renamed: fs::rename(site_.yard(), Data()); break;
            case Absence::Kind::EmptyFolderInItsPlace:
                fs::rename(site_.yard(), Data());
                fs::create_directory(site_.yard());
                break;
        }
    }
    void PutBack() {
        switch (absence_.kind) {
            case Absence::Kind::ShareLetGo:
                mounted_ = ::mount(site_.yard().c_str(), Folder().c_str(), nullptr, MS_BIND, nullptr) == 0;
                ASSERT_TRUE(mounted_) << "the share could not be mounted again";
                break;
            case Absence::Kind::Renamed: fs::rename(Data(), site_.yard()); break;
            case Absence::Kind::EmptyFolderInItsPlace:
                fs::remove(site_.yard());
                fs::rename(Data(), site_.yard());
                break;
        }
    }
    // Nothing was made at the data folder's path meanwhile: nothing is there, or the folder there
    // is empty.
    void ExpectNothingMadeAtThePath() const {
        if (absence_.kind == Absence::Kind::Renamed)
            EXPECT_FALSE(fs::exists(Folder())) << "the program made its folder again";
        else
            EXPECT_TRUE(fs::is_directory(Folder()) && fs::is_empty(Folder())) << "the program made files at the path";
    }

private:
    const Site& site_;
    const Absence& absence_;
    bool mounted_ = false;
};

class DataFolderGone : public OnYards {
protected:
    void SetUp() override {
        OnYards::SetUp();
        // The mounts of the test are its own: they go with its process.
        ASSERT_EQ(::unshare(CLONE_NEWNS), 0) << "no mount namespace of the test's own";
        ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    }
};

// The work up to its press, the press, and the rest.
struct Row {
    Work work;
    const char* press;  // the script's line that saves or runs (its last such line)
    const char* focus;  // where the focus stays when the press is refused
    const char* again;  // the press again, where the box says to put the folder back ("" for a read)
};
constexpr const char* kPutBack = "Put the folder back at that path, or have its share mounted there again, then ";
constexpr const char* kStartAgain = "Close the program and start it again from its yard's folder !!";

// What the clerk is told to do, after the folder's account.
std::string Told(const Row& row, const Absence& absence) {
    if (*row.again == '\0')
        return std::string("....Nothing was read from it. ") + (absence.put_back ? kPutBack + std::string("try again !!") : kStartAgain);
    if (absence.put_back)
        return std::string("Nothing was written....") + kPutBack + row.again + ": what was typed stays on the screen !!";
    return std::string("Nothing was written....What was typed stays on the screen: note it. ") + kStartAgain;
}

TEST_F(DataFolderGone, ASaveOrARunIsToldAndWritesNothingAndTheSamePressDoesItOnceTheFolderIsBack) {
    const Row rows[] = {
        // A ticket, a vendor's payment, an edit of a vendor on file, a new vendor, a deletion, a
        // customer's payment; and a report run, which holds the tickets before it reads them, and
        // writes its file.
        {kTicketSave, "click cmdSave", "cmdSave", "save again"},
        {kPayment, "click cmdOk", "cmdOk", ""},  // its first read, before its holds
        {kVendorSave, "click cmdSave", "cmdSave", "save again"},
        {Work("vendormaint", "tests/faults/scenarios/vendor_new.scn"), "click cmdSave", "cmdSave", "save again"},
        {kVendorDeletion, "click cmdSdel", "frmDlvnd.cmdSdel", "delete again"},
        {kCustomerPayment, "click SSCommand2", "PaymentMenuA2.SSCommand2", "save again"},
        {Work("tickreport", "tools/demo/tickreport.scn"), "click cmdOk", "cmdOk", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.work.script);
        const Clean clean = CleanRun(*yards_, row.work);
        const std::string script = testing::ReadBytes(ScriptOf(row.work));
        const size_t press = script.rfind(std::string("\n") + row.press + "\n");
        ASSERT_NE(press, std::string::npos) << script;
        const std::string walk = script.substr(0, press + 1);
        const std::string rest = script.substr(press + 1);

        for (const Absence& absence : kAbsences) {
            SCOPED_TRACE(absence.name);
            const Site site = yards_->Fresh("gone");
            YardAway yard(site, absence);
            testing::FedScreen screen;
            ASSERT_TRUE(screen.Start(row.work.program, yard.Folder(), site.root + "screen.out"));
            screen.Type(walk);
            ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
            const FolderState before = WithoutJournals(Data(site.yard()));

            yard.TakeAway();
            // Told at the press, and the screen as it was: the focus where the press left it.
            screen.Type(std::string("answer OK\n") + row.press + "\nexpect-msg \"DATA FOLDER NOT FOUND\"\nexpect-focus " +
                        row.focus + "\n");
            ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
            yard.ExpectNothingMadeAtThePath();
            EXPECT_STATE(WithoutJournals(Data(yard.Data())), before);

            yard.PutBack();
            screen.Type(rest);
            int status = 0;
            const std::string shown = screen.Finish(status);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
            EXPECT_NE(shown.find("Err....The data folder " + yard.Folder() + absence.told), std::string::npos) << shown;
            EXPECT_NE(shown.find(Told(row, absence)), std::string::npos) << shown;
            // Saved once, as by a run the folder never left.
            EXPECT_STATE(Data(site.yard()), clean.yard);
        }
    }
}

// A look-up while the folder is away: the clerk is told, the ID stays as typed, and the same key
// once the folder is back looks the vendor up.
TEST_F(DataFolderGone, ALookUpIsToldAndKeepsTheIdForTheSameKey) {
    for (const Absence& absence : kAbsences) {
        SCOPED_TRACE(absence.name);
        const Site site = yards_->Fresh("look-up");
        YardAway yard(site, absence);
        testing::FedScreen screen;
        ASSERT_TRUE(screen.Start("vendormaint", yard.Folder(), site.root + "screen.out"));
        screen.Type("type txtId KRUEG004\n");
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
        yard.TakeAway();
        screen.Type("answer OK\nkey Enter\nexpect-msg \"DATA FOLDER NOT FOUND\"\nexpect-focus txtId\n"
                    "expect txtId KRUEG004\nexpect txtName \"\"\n");
        ASSERT_TRUE(screen.process.ReadsItsInput()) << screen.Output();
        yard.ExpectNothingMadeAtThePath();
        yard.PutBack();
        screen.Type("key Enter\nexpect txtName \"KRUEGER ELEVATOR\"\n");
        int status = 0;
        const std::string shown = screen.Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
        EXPECT_NE(shown.find(Told(Row{kVendorSave, "", "", ""}, absence)), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace corvane::faults
