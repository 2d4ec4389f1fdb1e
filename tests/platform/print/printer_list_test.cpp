// The printer list, the current printer, the stored default printer and the print dialog,
// through the headless recorder.
#include <gtest/gtest.h>

#include "platform/print/printer_list.h"
#include "platform/print/recording_print_services.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

class PrinterListTest : public ::testing::Test {
protected:
    void SetUp() override {
        services_.SetPrinters({"Accounting", "Laser 4", "Okidata"});
        services_.SetDefaultPrinter("Laser 4");
    }
    // The recorder stays installed for the whole test. CurrentPrinter, PrinterIndex and the other
    // functions under test see the printers it was given in SetUp.
    ScopedRecordingPrintServices services_;
};

TEST_F(PrinterListTest, CurrentPrinterStartsAsTheDefault) {
    EXPECT_EQ(CurrentPrinter(), "Laser 4");
    // PrinterIndex matches names without regard to case, so "okidata" finds index 2. A name that
    // is not listed gives -1 and raises no error.
    EXPECT_EQ(PrinterIndex("okidata"), 2);
    EXPECT_EQ(PrinterIndex("Epson"), -1);
}

TEST_F(PrinterListTest, WithoutADefaultTheFirstListedIsCurrent) {
    ScopedRecordingPrintServices other;  // installing services starts the current printer afresh
    other.SetPrinters({"Okidata", "Zebra"});
    EXPECT_EQ(CurrentPrinter(), "Okidata");
}

TEST_F(PrinterListTest, SelectingByIndexAndByName) {
    SelectPrinterByIndex(0);
    EXPECT_EQ(CurrentPrinter(), "Accounting");
    // SelectPrinterByName also ignores case and makes the list's spelling current. A name that is
    // not listed returns false and leaves the current printer as it was.
    EXPECT_TRUE(SelectPrinterByName("OKIDATA"));
    EXPECT_EQ(CurrentPrinter(), "Okidata");
    EXPECT_FALSE(SelectPrinterByName("Epson"));
    EXPECT_EQ(CurrentPrinter(), "Okidata");
    for (int index : {-1, 3}) {
        try {
            SelectPrinterByIndex(index);
            ADD_FAILURE() << "index " << index << " accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
        }
    }
    EXPECT_EQ(CurrentPrinter(), "Okidata");
}

TEST_F(PrinterListTest, StoredDefaultPrinterIsFoundByNameBeforeIndex) {
    struct Case {
        std::string name, index, resolved;
    };
    // Each case is traced the same way. The stored name is trimmed and matched without regard to
    // case first. Only if it is missing is the index read as a number: "1x" and " 1 " both give 1,
    // which is "Laser 4".
    const Case cases[] = {
        {"Okidata", "2", "Okidata"},
        {"Okidata", "0", "Okidata"},      // the list changed since it was stored: the name holds
        {"  okidata ", "0", "Okidata"},   // as stored, trimmed; the list's spelling
        {"Old Epson", "1", "Laser 4"},    // the name is gone: the index
        {"", "2", "Okidata"},
        {"", "", "Accounting"},           // no number: 0
        {"Old Epson", " 1 ", "Laser 4"},
        {"Old Epson", "1x", "Laser 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.index);
        EXPECT_EQ(ResolveStoredPrinter(c.name, c.index), c.resolved);
    }
    // SelectStoredPrinter resolves the same way and makes the result current. "Old Epson" is not
    // listed, so index 2 picks "Okidata".
    SelectStoredPrinter("Old Epson", "2");
    EXPECT_EQ(CurrentPrinter(), "Okidata");
    // Once the name has fallen through to the index, an index outside the list raises
    // SubscriptOutOfRange rather than falling back to a default.
    for (const char* index : {"3", "-1"}) {
        try {
            ResolveStoredPrinter("Old Epson", index);
            ADD_FAILURE() << "index " << index << " resolved";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
        }
    }
}

TEST_F(PrinterListTest, PrintDialogChangesTheCurrentPrinterUnlessCancelled) {
    // An answer of std::nullopt makes the next dialog act as cancelled.
    services_.AnswerPrintDialog(std::nullopt);
    EXPECT_FALSE(ShowPrintDialog());
    EXPECT_EQ(CurrentPrinter(), "Laser 4");
    services_.AnswerPrintDialog("Okidata");
    EXPECT_TRUE(ShowPrintDialog());
    EXPECT_EQ(CurrentPrinter(), "Okidata");
    // Both dialogs opened on "Laser 4": the first was cancelled, and the second opened before its
    // answer was applied.
    EXPECT_EQ(services_.print_dialogs(), (std::vector<std::string>{"Laser 4", "Laser 4"}));
    // No answer is queued for a third dialog, so the recorder throws.
    EXPECT_THROW(ShowPrintDialog(), std::logic_error);  // a dialog the test did not expect
}

}  // namespace
}  // namespace corvane
