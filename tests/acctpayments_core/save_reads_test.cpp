// The Save reads the settings and the payer under its holds, as saved: the work of a program
// stopped in the middle of writing SYSTEM.DAT and ACCOUNTS.DAT (the interface turned off, the
// payer's name changed) is undone before they are read, so that neither the export's lines nor the
// payer's name come from half-written files; while that work cannot be undone (another program
// holds one of its files) the Save posts nothing and tells the clerk that it waits, and a Save
// after it is let go posts as saved.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "acctpayments_core/payment_save.h"
#include "common/iif/iif_writer.h"
#include "common/records/codecs.h"
#include "common/records/record_io.h"
#include "common/records/unit_of_work.h"
#include "common/settings/system_settings.h"
#include "payments_yard.h"
#include "platform/files/other_program.h"
#include "platform/files/text_file.h"
#include "platform/files/write_faults.h"
#include "platform/runtime/msgbox.h"
#include "support/folder_bytes.h"

namespace corvane::testing {
namespace {

constexpr char kHalfSavedName[] = "HALF SAVED NAME";

class SaveReads : public PaymentsYard {
protected:
    void SetUp() override {
        PaymentsYard::SetUp();
        // The export has its header lines already, as after the yard's first payment: the Save's
        // own holds are the first to meet the stopped work.
        WriteTextFile(DataFile(folder(), "QARPAYMT.IIF"), iif::PaymentExportHeader());
        PaymentHeader h = Header(1, "50");
        h.print_register = false;
        run = RunAfterOk(h, rows);
        rows[0].to_pay = "50";
        system_before = ReadBytes(DataFile(folder(), "SYSTEM.DAT"));
        accounts_before = ReadBytes(DataFile(folder(), "ACCOUNTS.DAT"));
    }

    // Another program's save of the settings and the payer's account, killed in its commit with
    // both files written: its journal is hot.
    void StoppedInItsCommit() {
        const std::string system = DataFile(folder(), "SYSTEM.DAT");
        const std::string accounts = DataFile(folder(), "ACCOUNTS.DAT");
        for (int64_t n = 1; n < 40; ++n) {
            const pid_t child = ::fork();
            if (child == 0) {
                try {
                    UnitOfWork unit;
                    unit.HoldAll({{system, kSystemRecordLength}, {accounts, AccountRecord::kLength}});
                    unit.Describe("the settings");
                    std::string settings = unit.File(system).Get(1);
                    settings[kInterfaceFlag - 1] = 'N';
                    unit.File(system).Put(1, settings);
                    AccountRecord payer = DecodeRecord<AccountRecord>(unit.File(accounts).Get(1));
                    payer.AccountName = (std::string(kHalfSavedName) + std::string(32, ' ')).substr(0, 32);
                    unit.File(accounts).Put(1, EncodeRecord(payer));
                    ArmWriteFault(n, WriteFaultAction::Kill);
                    unit.Commit();
                } catch (...) {
                }
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status)) << "the save ended before its commit was whole";
            if (ReadBytes(system) != system_before && ReadBytes(accounts) != accounts_before) return;
        }
        FAIL() << "no write call finds both files written";
    }

    // The Save posted as saved: the charges paid, the export's lines naming the payer as saved.
    void PostedAsSaved(const SaveOutcome& out) {
        EXPECT_EQ(out.result, SaveOutcome::Result::Posted);
        EXPECT_EQ(yard.Get<LotInfoRecord>(kLotInfoFile, 1).ChargePaid, (ThreeSlot{7500, 0, 0}));
        const std::string exported = ReadTextFile(DataFile(folder(), "QARPAYMT.IIF"));
        EXPECT_NE(exported.find("SMITH FARMS"), std::string::npos) << exported;
        EXPECT_EQ(exported.find(kHalfSavedName), std::string::npos) << exported;
        EXPECT_EQ(ReadBytes(DataFile(folder(), "SYSTEM.DAT")), system_before);
        EXPECT_EQ(ReadBytes(DataFile(folder(), "ACCOUNTS.DAT")), accounts_before);
    }

    PaymentRun run;
    std::vector<PaymentRow> rows;
    std::string system_before, accounts_before;
    ScopedRecordingMessageBoxes boxes;
};

TEST_F(SaveReads, TheSettingsAndThePayerAreReadAsSavedUnderTheHolds) {
    ASSERT_NO_FATAL_FAILURE(StoppedInItsCommit());
    boxes.Answer(mb::OK);
    PostedAsSaved(SavePayment(run, rows, ""));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
}

TEST_F(SaveReads, WhileTheStoppedWorkCannotBeUndoneNothingIsPosted) {
    ASSERT_NO_FATAL_FAILURE(StoppedInItsCommit());
    OtherProgram holder;  // keeps the account file, so the stopped work cannot be put back
    ASSERT_EQ(holder.Open(DataFile(folder(), "ACCOUNTS.DAT"), AccountRecord::kLength, Access::Read,
                          Share::LockReadWrite),
              0);
    const std::string info_before = ReadBytes(DataFile(folder(), "LOTINFO.DAT"));
    const std::string export_before = ReadBytes(DataFile(folder(), "QARPAYMT.IIF"));
    const SaveOutcome waits = SavePayment(run, rows, "");
    EXPECT_EQ(waits.result, SaveOutcome::Result::Waits);
    EXPECT_FALSE(waits.close_form);
    ASSERT_EQ(waits.notices.size(), 1u);
    EXPECT_EQ(waits.notices[0].title, "WORK WAITING TO BE UNDONE");
    EXPECT_NE(waits.notices[0].prompt.find("ACCOUNTS.DAT"), std::string::npos) << waits.notices[0].prompt;
    EXPECT_EQ(ReadBytes(DataFile(folder(), "LOTINFO.DAT")), info_before);
    EXPECT_NE(::access(DataFile(folder(), "PAYMENTS.DAT").c_str(), F_OK), 0);
    EXPECT_EQ(ReadBytes(DataFile(folder(), "QARPAYMT.IIF")), export_before);
    EXPECT_NE(run.posted_serial, run.values->serial);

    EXPECT_TRUE(boxes.shown().empty());
    ASSERT_EQ(holder.Close(0), 0);
    boxes.Answer(mb::OK);
    PostedAsSaved(SavePayment(run, rows, ""));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "WORK UNDONE");
}

}  // namespace
}  // namespace corvane::testing
