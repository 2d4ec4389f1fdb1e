// A data folder taken from under a program whose screen is open: a share let go (a bind mount
// unmounted, leaving its empty mount point), the folder renamed away, or renamed away with an empty
// folder put at its path. The program's save (or report run) tells the clerk that its data folder
// is not there, naming it, and makes and writes nothing, there or anywhere (the customer payment's
// export file included); its screen stays as it was. The folder back, the same press, nothing typed again,
// saves the work once. A look-up meanwhile is told the same and keeps the ID typed. Each program is
// the real one fed its walk a line at a time, in a mount namespace of the test's own.
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "faults/ledger_site.h"
#include "faults/yard_away.h"
#include "faults/write_paths.h"
#include "support/fed_screen.h"
#include "support/folder_bytes.h"

namespace corvane::faults {
namespace {

class DataFolderGone : public FolderAwayTest {};

// The work up to its press, the press, and the rest.
struct Row {
    Work work;
    const char* press;  // the script's line that saves or runs (its last such line)
    const char* focus;  // where the focus stays when the press is refused
    const char* again;  // the press again, where the box says to put the folder back ("" for a read)
};

// What the clerk is told to do, after the folder's account.
std::string Told(const Row& row, const Absence& absence) {
    if (*row.again == '\0') return std::string("....Nothing was read from it. ") + absence.todo + ", then try again !!";
    return std::string("Nothing was written....") + absence.todo + ", then " + row.again +
           ": what was typed stays on the screen !!";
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
