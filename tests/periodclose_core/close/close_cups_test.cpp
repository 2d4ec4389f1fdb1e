// The audit trail of a whole close through the private CUPS server of the tests: the raw job's
// bytes as they arrive on the queue, the page printer's PDF read back with pdftotext, and a queue
// that refuses the job after the open (the close completes, the trail is kept).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "close_fixture.h"
#include "platform/print/print_services.h"
#include "platform/print/print_test_support.h"
#include "platform/print/printer_list.h"
#include "platform/runtime/msgbox.h"

namespace corvane::testing {
namespace {

constexpr const char* kQueue = "Corvane-Trail";
// The page test prints on a queue of its own: the tests run at the same time, and a raw job
// landing between the page test's offset and its read would be taken for its PDF.
constexpr const char* kPageQueue = "Corvane-TrailPage";

class CloseOnCups : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!capture.Running(why)) GTEST_FAIL() << why;
        print_test::TestApplication();
        SetPrintServices(nullptr);
    }
    void TearDown() override { SetPrintServices(nullptr); }
    print_test::CupsCapture capture;
    ScopedRecordingMessageBoxes boxes;
};

TEST_F(CloseOnCups, TheRawAuditTrailArrivesByteForByte) {
    CloseYard yard;
    yard.options.raw_printer = kQueue;
    const auto ids = yard.ListedIds();
    const size_t offset = capture.CapturedSize(kQueue);
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    std::string control = ReadRecordBytes(yard.folder(), {"PCODES.DAT", 32, Access::Read, Share::Default}, 2);
    control = control.substr(0, control.find('\0'));
    EXPECT_EQ(capture.ArrivedSince(kQueue, offset), RawAuditBytes(control, AuditLines(ids, true)));
    EXPECT_FALSE(std::filesystem::exists(yard.folder() + "ACCTLIST.RPT"));
}

TEST_F(CloseOnCups, ThePageAuditTrailReadsBackFromThePdf) {
    CloseYard yard;
    yard.options.laser = true;
    yard.options.printer_index = std::to_string(PrinterIndex(kPageQueue));
    ASSERT_GE(PrinterIndex(kPageQueue), 0);
    const auto ids = yard.ListedIds();
    const size_t offset = capture.CapturedSize(kPageQueue);
    ASSERT_EQ(yard.Run(CloseRoad::Current).end, CloseEnd::Completed);
    const std::string pdf = capture.ArrivedSince(kPageQueue, offset);
    ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
    const std::string path = yard.folder() + "arrived.pdf";
    print_test::WriteFile(path, pdf);
    const std::string text = print_test::CommandOutput("pdftotext -layout '" + path + "' -");
    EXPECT_NE(text.find("B I L L I N G   P E R I O D   F O R W A R D   B A L A N C E"), std::string::npos) << text;
    for (const auto& id : {ids.front(), ids.back()})
        EXPECT_NE(text.find("LOT " + id + " FORWARD BALANCED FOR PERIOD 03-01-11 through 03-31-11"),
                  std::string::npos)
            << id;
    // One form feed between pages in pdftotext's output: one page more for every 51 lots.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), static_cast<long>((ids.size() + 50) / 51));
}

TEST_F(CloseOnCups, AQueueThatRefusesTheJobKeepsTheTrailAndTheCloseCompletes) {
    CloseYard yard;
    yard.options.raw_printer = "Corvane-Rejecting";
    const CloseOutcome outcome = yard.Run(CloseRoad::Current);
    ASSERT_EQ(outcome.end, CloseEnd::Completed);
    EXPECT_EQ(yard.DateMasterRecord(2), "04-01-11");
    EXPECT_TRUE(std::filesystem::exists(outcome.kept_audit_trail));
    EXPECT_NE(outcome.message.find(outcome.kept_audit_trail), std::string::npos);
}

}  // namespace
}  // namespace corvane::testing
