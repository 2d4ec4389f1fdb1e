// The vendor payment's list of open tickets, read as the clerk leaves the date field (TICKLIST.DAT
// kept open while TICKET.DAT is read), and the ticket report's Ok (TICKET.DAT held for the run,
// then TICKLIST.DAT), on one yard at the same time, in both editions: neither program waits on
// the other, none ends with run-time error 70, and each shows what it shows alone.
//
// Both are the real programs, run by the scenario runner in processes of their own and fed their
// lines one at a time; they are put in order by what they are doing (reading their next line,
// sleeping between their tries of a file another program holds), never by a sleep. The yard is the
// small demo yard: the report's hold of the tickets lasts a small part of the 3 s another program's
// open waits for it, in any build and on a busy machine, so that what is tested is the order of the
// two programs, not the speed of the machine (the report's run over a large yard is a bench
// figure).
#include <sys/wait.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/files/other_program.h"
#include "support/demo_yard.h"
#include "support/fed_screen.h"
#include "support/temp_folder.h"

namespace corvane::testing {
namespace {

// An edition of the payment program, with the pop-up list of open tickets on.
struct Edition {
    const char* name;
    const char* program;
    const char* popup_on;
};

const Edition kEditions[] = {
    {"Quicken", "vendorpaybridge", ""},
    {"Ledger", "vendorpay", "click optPopY\n"},
};

void PrintTo(const Edition& e, std::ostream* out) { *out << e.name; }

// The payment typed up to its date field, for a vendor with open tickets on the yard; the
// line that leaves the date field (the list is read), and the list shown.
constexpr char kPaymentUpToTheDate[] =
    "type txtVch RACE-1\nkey Enter\ntype txtId KRUEG004\nkey Enter\nexpect lblName \"KRUEGER ELEVATOR            \"\n"
    "type txtAmnt 100.00\nkey Enter\ntype txtCheck 5009\nkey Enter\nexpect-focus txtDate\n";
constexpr char kLeaveTheDate[] = "key Enter\n";
constexpr char kShowTheList[] = "expect-focus txtTck\nclick SSCommand1\ndump\n";
// The report of every ticket on the preview, up to its Ok; the Ok; the preview shown.
constexpr char kReportUpToOk[] = "type txtDate 01-01-00\ntype txtDat1 12-31-30\nclick optLno\nclick OptScrn\n";
constexpr char kReportOk[] = "click cmdOk\n";
constexpr char kShowThePreview[] = "dump\n";

// What follows `label` on the last line that holds it ("OPEN TICKETS (31 rows)", "page 1 of 163").
std::string LastAfter(const std::string& shown, const std::string& label) {
    const size_t at = shown.rfind(label);
    if (at == std::string::npos) return "";
    const size_t end = shown.find('\n', at);
    return shown.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// What each program showed, and whether it ended well with no message box (the error trap's
// "Permission Denied. You Must Abort!" among them) and no run-time error.
struct Shown {
    std::string list;
    std::string preview;
    std::string trouble;
};

class OpenTicketsBesideTheReport : public ::testing::TestWithParam<Edition> {
protected:
    static void SetUpTestSuite() {
        yard_ = new TempFolder;
        WriteDemoYard(yard_->path(), 1, YardSize::Small);
        UseOlderJournal(yard_->path());
    }
    static void TearDownTestSuite() {
        delete yard_;
        yard_ = nullptr;
    }

    // Both programs started and typed up to the line that reads: the payment up to its date
    // field, the report up to its Ok.
    void Start(FedScreen& payment, FedScreen& report) {
        const std::string& folder = yard_->path();
        ASSERT_TRUE(payment.Start(GetParam().program, folder, folder + "payment.out"));
        ASSERT_TRUE(report.Start("tickreport", folder, folder + "report.out"));
        payment.Type(std::string(GetParam().popup_on) + kPaymentUpToTheDate);
        report.Type(kReportUpToOk);
        ASSERT_TRUE(payment.process.ReadsItsInput()) << payment.Output();
        ASSERT_TRUE(report.process.ReadsItsInput()) << report.Output();
    }

    // Both read to the end of what they were given, then show what they read and end.
    static Shown Finish(FedScreen& payment, FedScreen& report) {
        Shown shown;
        const bool payment_read = payment.process.ReadsItsInput();
        const bool report_read = report.process.ReadsItsInput();
        if (payment_read) payment.Type(kShowTheList);
        if (report_read) report.Type(kShowThePreview);
        int payment_status = 0, report_status = 0;
        const std::string from_payment = payment.Finish(payment_status);
        const std::string from_report = report.Finish(report_status);
        shown.list = LastAfter(from_payment, "OPEN TICKETS (");
        shown.preview = LastAfter(from_report, "page 1 of ");
        for (const std::string* out : {&from_payment, &from_report}) {
            const bool boxed = out->find("MSGBOX") != std::string::npos;
            const bool failed = out->find("RUN-TIME ERROR") != std::string::npos || out->find("ERROR line") != std::string::npos;
            if (boxed || failed) shown.trouble += *out;
        }
        if (!payment_read || !WIFEXITED(payment_status) || WEXITSTATUS(payment_status) != 0)
            shown.trouble += "the payment did not end well:\n" + from_payment;
        if (!report_read || !WIFEXITED(report_status) || WEXITSTATUS(report_status) != 0)
            shown.trouble += "the report did not end well:\n" + from_report;
        return shown;
    }

    // What the two show when each reads alone.
    Shown Alone() {
        FedScreen payment, report;
        Start(payment, report);
        payment.Type(kLeaveTheDate);
        EXPECT_TRUE(payment.process.ReadsItsInput()) << payment.Output();
        report.Type(kReportOk);
        return Finish(payment, report);
    }

    static TempFolder* yard_;
};

TempFolder* OpenTicketsBesideTheReport::yard_ = nullptr;

// The report holds TICKET.DAT and waits for TICKLIST.DAT, which a third program reads; the
// payment, leaving its date field, opens TICKLIST.DAT and meets the report's hold of TICKET.DAT.
// Once the third program lets TICKLIST.DAT go, a payment that kept it while it waited for the
// tickets would keep the report waiting for it, each for the other, until one of them ended with
// error 70. The payment lets go of the index instead and reads again once the report is done.
TEST_P(OpenTicketsBesideTheReport, ThePaymentLetsGoOfTheIndexWhileTheReportHoldsTheTickets) {
    const Shown alone = Alone();
    ASSERT_EQ(alone.trouble, "");
    ASSERT_NE(alone.list, "OPEN TICKETS (0 rows)");
    ASSERT_NE(alone.list, "");
    ASSERT_NE(alone.preview, "");

    OtherProgram reader;  // made before the screens' pipes, which it must not keep open
    FedScreen payment, report;
    ASSERT_NO_FATAL_FAILURE(Start(payment, report));
    ASSERT_EQ(reader.Open(yard_->path() + "TICKLIST.DAT", 256, Access::Read, Share::Default), 0);
    report.Type(kReportOk);
    ASSERT_TRUE(report.process.Sleeps()) << "the report did not wait for the index\n" << report.Output();
    payment.Type(kLeaveTheDate);
    ASSERT_TRUE(payment.process.Sleeps()) << "the payment did not meet the report's hold\n" << payment.Output();
    ASSERT_EQ(reader.Close(0), 0);
    const Shown raced = Finish(payment, report);
    EXPECT_EQ(raced.trouble, "");
    EXPECT_EQ(raced.list, alone.list);
    EXPECT_EQ(raced.preview, alone.preview);
}

// The two started together, again and again: each Ok and each list lands wherever the other is in
// its run, and both are done every time.
TEST_P(OpenTicketsBesideTheReport, StartedTogetherManyTimesBothAreDone) {
    const Shown alone = Alone();
    ASSERT_EQ(alone.trouble, "");
    constexpr int kTries = 12;
    for (int n = 0; n < kTries; ++n) {
        FedScreen payment, report;
        ASSERT_NO_FATAL_FAILURE(Start(payment, report));
        report.Type(kReportOk);
        payment.Type(kLeaveTheDate);
        const Shown raced = Finish(payment, report);
        EXPECT_EQ(raced.trouble, "") << "try " << n;
        EXPECT_EQ(raced.list, alone.list) << "try " << n;
        EXPECT_EQ(raced.preview, alone.preview) << "try " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, OpenTicketsBesideTheReport, ::testing::ValuesIn(kEditions),
                         [](const ::testing::TestParamInfo<Edition>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::testing
