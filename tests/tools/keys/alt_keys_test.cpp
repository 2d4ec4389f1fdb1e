// Alt and a letter or digit that nothing on the form owns types nothing and beeps, in the real
// Qt windows of the programs and their dialogs, by a clerk's keys: what was typed is what is
// saved; a letter a button owns still presses it; a character made with AltGr still types.
#include <gtest/gtest.h>

#include <string>

#include "common/commodity/vendor_files.h"
#include "common/records/record_io.h"
#include "tools/keys/clerk.h"

namespace corvane {
namespace {

std::string StoredAddress(const std::string& folder, const std::string& vendor) {
    VendorRecord r;
    ReadRecord(folder, {"VENDOR.DAT", VendorRecord::kLength, Access::Read, Share::Shared},
               FindVendorRecord(folder, vendor), r);
    return r.VendorAddress;
}

TEST(AltKeys, VendorAddressIsSavedAsTyped) {
    Clerk clerk("vendormaint");
    clerk.Do({"KRUEG004", "Enter", "Enter", "1200 RAILROAD AVE", "Alt+Q", "Alt+J"});
    EXPECT_EQ(clerk.Text("frmCvene.txtAdres"), "1200 RAILROAD AVE");
    EXPECT_EQ(clerk.Logged("beep ").size(), 2u);
    clerk.Do({" ", "AltGr+@", "Ctrl+Alt+{", "Ctrl+Alt+[", "Alt+S"});
    EXPECT_EQ(clerk.Focused(), "frmCvene.txtId");  // saved and cleared
    EXPECT_EQ(StoredAddress(clerk.folder(), "KRUEG004"),
              "1200 RAILROAD AVE @{[           ");
    EXPECT_EQ(clerk.boxes(), 0u);
}

TEST(AltKeys, VoucherAndAmountAreTakenAsTyped) {
    Clerk clerk("vendorpay");
    clerk.Do({"DEMO-2", "Alt+O"});  // Ok is Alt+K here
    EXPECT_EQ(clerk.Text("frmPycvr.txtVch"), "DEMO-2");
    clerk.Do({"Enter", "KRUEG004", "Enter", "100", "Alt+O", "Alt+0"});
    EXPECT_EQ(clerk.Text("frmPycvr.txtAmnt"), "100");
    clerk.Do({"Enter", "5001", "Enter", "Tab"});
    EXPECT_EQ(clerk.Text("frmPycvr.txtAmnt"), "100");
    EXPECT_EQ(clerk.Text("frmPycvr.txtCheck"), "5001");
    // The payment's calendar: its one button is Exit (Alt+X); Alt+O is nobody's there.
    clerk.Do({"Space", "Alt+O"});
    EXPECT_EQ(clerk.ActiveForm(), "frmDateT");
    clerk.Key("Alt+X");
    EXPECT_EQ(clerk.ActiveForm(), "frmPycvr");
    EXPECT_EQ(clerk.boxes(), 0u);
}

TEST(AltKeys, TicketNumberAsTyped) {
    Clerk clerk("tickentry");
    EXPECT_EQ(clerk.Focused(), "frmTckt.txtNum");
    EXPECT_EQ(clerk.Text("frmTckt.txtNum"), "1151");  // proposed and selected: a typed key replaces it
    clerk.Do({"Alt+Q", "Alt+1"});
    EXPECT_EQ(clerk.Text("frmTckt.txtNum"), "1151");
    clerk.Key("Enter");
    EXPECT_EQ(clerk.Focused(), "frmTckt.CSDate");
    EXPECT_EQ(clerk.boxes(), 0u);
}

// The options screen (its spinner too), its calendar, whose one button is OK (Alt+O), and the
// preview.
TEST(AltKeys, TicketReportOptionsCalendarAndPreview) {
    Clerk clerk("tickreport");
    const std::string processing_date = clerk.Text("frmTkrpt.txtDate");
    clerk.Do({"01-01-00", "Alt+X", "Alt+1"});
    EXPECT_EQ(clerk.Text("frmTkrpt.txtDate"), "01-01-00");
    clerk.Do({"Tab to frmTkrpt.CSSpin1", "Alt+5"});
    EXPECT_EQ(clerk.Text("frmTkrpt.CSSpin1"), "8");
    clerk.Do({"Shift+Tab to frmTkrpt.Command1", "Space"});
    EXPECT_EQ(clerk.ActiveForm(), "frmDat13");
    const std::string month = clerk.Text("frmDat13.Combo1"), year = clerk.Text("frmDat13.Text1");
    clerk.Do({"Alt+X", "Tab to frmDat13.Combo1", "Alt+M", "Tab to frmDat13.Text1", "Alt+9"});
    EXPECT_EQ(clerk.ActiveForm(), "frmDat13");
    EXPECT_EQ(clerk.Text("frmDat13.Combo1"), month);
    EXPECT_EQ(clerk.Text("frmDat13.Text1"), year);
    clerk.Key("Alt+O");
    EXPECT_EQ(clerk.ActiveForm(), "frmTkrpt");
    EXPECT_EQ(clerk.Text("frmTkrpt.txtDate"), processing_date);
    clerk.Do({"Tab to frmTkrpt.OptScrn", "Space", "Tab to frmTkrpt.cmdOk", "Space"});
    EXPECT_EQ(clerk.ActiveForm(), "REPORT");
    const std::string first_page = clerk.Text("REPORT.vsPrinter1");
    clerk.Key("Alt+Q");
    EXPECT_EQ(clerk.Text("REPORT.vsPrinter1"), first_page);
    clerk.Key("Alt+X");
    EXPECT_EQ(clerk.ActiveForm(), "frmTkrpt");
    EXPECT_EQ(clerk.Logged("beep ").size(), 7u);
    EXPECT_EQ(clerk.boxes(), 0u);
}
}  // namespace
}  // namespace corvane
