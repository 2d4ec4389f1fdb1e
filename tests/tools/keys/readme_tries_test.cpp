// The README's "things to try", done by keyboard as it writes them, through the real Qt windows
// (offscreen) on the demo yard of each program's edition: every key goes to the widget that has
// the focus, Alt and a letter through Qt's shortcuts as a person's keys go, and each try ends
// where the README says (a ticket saved, a vendor changed, a report previewed and printed, a
// vendor or a customer paid, a period closed), with no message box on the way. And the README's
// Alt letters are the ones the programs' buttons show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "common/commodity/ticket_files.h"
#include "platform/forms/application.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/program.h"
#include "support/temp_folder.h"
#include "tools/keys/clerk.h"

namespace corvane {
namespace {

std::string Readme() {
    std::ifstream in(std::string(CORVANE_SOURCE_DIR) + "/README.md");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Contains(const std::string& bytes, const std::string& text) { return bytes.find(text) != std::string::npos; }

TEST(ReadmeTries, TicketEntry) {
    Clerk clerk("tickentry");
    clerk.Do({"Enter", "Enter", "Tab", "Space"});
    EXPECT_EQ(clerk.ActiveForm(), "popCont1");
    clerk.Do({"Down", "Enter"});
    EXPECT_EQ(clerk.Text("frmTckt.txtCnt"), "CORN-001 ");
    EXPECT_EQ(clerk.Text("frmTckt.txtVend"), "KRUEG004");
    clerk.Do({"Enter", "Enter", "Enter"});
    EXPECT_EQ(clerk.Focused(), "frmTckt.txtGross");
    clerk.Do({"62480", "Enter", "21360", "Enter", "Enter", "15.5", "Enter"});
    for (int i = 0; i < 9; ++i) clerk.Key("Enter");
    EXPECT_EQ(clerk.Focused(), "frmTckt.txtCinv");
    clerk.Key("Alt+S");
    EXPECT_EQ(clerk.Text("frmTckt.txtNum"), "1152");
    EXPECT_EQ(clerk.Text("frmTckt.txtCnt"), "");
    EXPECT_EQ(clerk.boxes(), 0u);
    EXPECT_GT(FindTicket(clerk.folder(), "1151"), 0);
    clerk.Key("Alt+X");
    EXPECT_TRUE(clerk.Ended());
}

TEST(ReadmeTries, VendorMaintenance) {
    Clerk clerk("vendormaint");
    clerk.Do({"KRUEG004", "Enter"});
    EXPECT_TRUE(Contains(clerk.Text("frmCvene.txtName"), "KRUEGER ELEVATOR"));
    clerk.Do({"Enter", "100 ELEVATOR ROAD", "Enter", "Alt+S"});
    EXPECT_TRUE(Contains(clerk.File("VENDOR.DAT"), "100 ELEVATOR ROAD"));
    EXPECT_EQ(clerk.Focused(), "frmCvene.txtId");
    EXPECT_EQ(clerk.boxes(), 0u);
    clerk.Key("Alt+X");
    EXPECT_TRUE(clerk.Ended());
}

// The try as the README writes it, key by key: the output chosen, since a run starts with the
// options the last run kept.
void TryTheTicketReport(Clerk& clerk) {
    clerk.Do({"01-01-00", "Tab", "Tab", "12-31-30"});
    EXPECT_EQ(clerk.Text("frmTkrpt.txtDate"), "01-01-00");
    EXPECT_EQ(clerk.Text("frmTkrpt.txtDat1"), "12-31-30");
    clerk.Key("22 x Tab");
    EXPECT_EQ(clerk.Focused(), "frmTkrpt.OptScrn");
    clerk.Do({"Space", "6 x Tab"});
    EXPECT_EQ(clerk.Focused(), "frmTkrpt.cmdOk");
    clerk.Key("Space");
    EXPECT_EQ(clerk.ActiveForm(), "REPORT");
    clerk.Key("Alt+N");
    EXPECT_TRUE(Contains(clerk.Text("REPORT.vsPrinter1"), "page 2 of")) << clerk.Text("REPORT.vsPrinter1");
    clerk.Key("Alt+X");
    EXPECT_EQ(clerk.Focused(), "frmTkrpt.cmdOk");
    clerk.Key("5 x Shift+Tab");
    EXPECT_EQ(clerk.Focused(), "frmTkrpt.OptPntr");
    clerk.Do({"Space", "5 x Tab"});
    EXPECT_EQ(clerk.Focused(), "frmTkrpt.cmdOk");
    clerk.Key("Space");
    EXPECT_EQ(clerk.printers().page_documents().size(), 1u);
    EXPECT_EQ(clerk.boxes(), 0u);
    clerk.Do({"Tab", "Space"});  // Exit
    EXPECT_TRUE(clerk.Ended());
}

TEST(ReadmeTries, TicketReportOnAFreshYardAndAfterARun) {
    TempFolder kept;
    {
        Clerk first("tickreport");
        TryTheTicketReport(first);
        std::filesystem::copy(first.folder(), kept.path(), std::filesystem::copy_options::recursive);
    }
    Clerk again("tickreport", [&](const std::string& folder) {
        std::filesystem::copy(kept.path(), folder, std::filesystem::copy_options::recursive);
    });
    EXPECT_EQ(again.Text("frmTkrpt.OptPntr"), "(*) Printer");  // as the first run left it
    TryTheTicketReport(again);
}

// Voucher DEMO-1 pays Krueger Elevator 3992.99 with check 5001 for tickets 1001 and 1003; the
// voucher prints, and the payment is posted in the edition's books.
void PayTheVendor(const std::string& program, const std::function<void(const Clerk&)>& booked) {
    Clerk clerk(program);
    clerk.Do({"DEMO-1", "Enter", "KRUEG004", "Enter", "3992.99", "Enter", "5001", "Enter", "Enter", "1001", "Enter",
              "Enter", "1003", "Enter", "Enter"});
    EXPECT_EQ(clerk.Text("frmPycvr.lblRem"), "$$REMAINING       0.00");
    clerk.Key("Alt+O");  // Ok's letter is K: Alt+O does nothing
    EXPECT_EQ(clerk.Text("frmPycvr.txtVch"), "DEMO-1");
    clerk.Key("Alt+K");
    EXPECT_EQ(clerk.Text("frmPycvr.txtVch"), "");
    EXPECT_EQ(clerk.printers().page_documents().size(), 1u);
    EXPECT_EQ(clerk.boxes(), 0u);
    booked(clerk);
    clerk.Key("Alt+X");
    EXPECT_TRUE(clerk.Ended());
}

TEST(ReadmeTries, VendorPaymentOfEachEdition) {
    // The ledger edition's journal: the header and the payment's two lines of 165 bytes.
    PayTheVendor("vendorpay", [](const Clerk& c) { EXPECT_EQ(c.File("LEDGER/GENJRNL.DAT").size(), 3u * 165); });
    PayTheVendor("vendorpaybridge", [](const Clerk& c) {
        EXPECT_TRUE(Contains(c.File("QCOMVPAY.IIF"), "KRUEGER ELEVATOR"));
        EXPECT_EQ(c.File("LEDGER/GENJRNL.DAT").size(), 160u);
    });
}

TEST(ReadmeTries, CustomerPayment) {
    Clerk clerk("acctpayments");
    clerk.Do({"1005", "Enter", "5001", "Enter", "100", "Enter", "Alt+X"});  // Exit's letter is E
    EXPECT_EQ(clerk.ActiveForm(), "PaymentMenuA");
    clerk.Key("Alt+O");
    EXPECT_EQ(clerk.ActiveForm(), "PaymentMenuA2");
    clerk.Do({"60", "Enter", "Down", "Left", "40", "Enter"});
    EXPECT_EQ(clerk.Text("PaymentMenuA2.sicrEdit1"), " 0.00");
    EXPECT_EQ(clerk.Text("PaymentMenuA2.sicrEdit2"), " 100.00");
    clerk.Key("Alt+S");
    EXPECT_EQ(clerk.ActiveForm(), "PaymentMenuA");
    EXPECT_EQ(clerk.printers().raw_jobs().size(), 1u);  // the payments register
    clerk.Key("Alt+E");
    EXPECT_TRUE(clerk.Ended());
    EXPECT_EQ(clerk.printers().raw_jobs().size(), 2u);  // and the grand total
    EXPECT_EQ(clerk.boxes(), 0u);
}

TEST(ReadmeTries, PeriodCloseOfEachEdition) {
    for (const char* program : {"periodclose", "periodclosebridge"}) {
        SCOPED_TRACE(program);
        Clerk clerk(program);
        EXPECT_EQ(clerk.Text(std::string(program) + ".CSDate"), "04/01/2011");
        EXPECT_EQ(clerk.Text(std::string(program) + ".CSDATE2"), "04/30/2011");
        clerk.Do({"Alt+O", "YES", "Enter"});
        EXPECT_TRUE(clerk.Ended());
        EXPECT_EQ(clerk.File("DATEMAST.DAT").substr(8, 16), "04-01-1104-30-11");
        EXPECT_EQ(clerk.boxes(), 0u);
    }
}

// The README's table of letters (under its header "| program | Alt and the underlined letter
// |"), rows "| `program`, ... | Alt+S Save, Alt+X Exit; ... |": each letter is the underlined
// letter of a button of that name on one of the program's forms, and every program has its row.
TEST(ReadmeTries, TheAltLettersAreTheButtonsLetters) {
    const std::string whole = Readme();
    const size_t table = whole.find("| program | Alt and the underlined letter |");
    ASSERT_NE(table, std::string::npos) << "no table of letters in the README";
    const std::string readme = whole.substr(table, whole.find("\n\n", table) - table);
    const std::regex row(R"(\| ((?:`[a-z]+`(?:, )?)+) \| ([^|\n]*Alt\+[^|\n]*) \|)");
    const std::regex program(R"(`([a-z]+)`)");
    const std::regex letter(R"(Alt\+([A-Z]) ([A-Za-z]+(?: [A-Z][a-z]+)*))");
    std::set<std::string> listed;
    for (auto r = std::sregex_iterator(readme.begin(), readme.end(), row); r != std::sregex_iterator(); ++r) {
        const std::string programs = (*r)[1], letters = (*r)[2];
        for (auto p = std::sregex_iterator(programs.begin(), programs.end(), program); p != std::sregex_iterator();
             ++p) {
            const std::string name = (*p)[1];
            listed.insert(name);
            Application app;
            std::unique_ptr<Program> made = CreateProgram(name, app);
            ASSERT_TRUE(made) << name;
            int found = 0;
            for (auto l = std::sregex_iterator(letters.begin(), letters.end(), letter); l != std::sregex_iterator();
                 ++l, ++found) {
                const std::string key = (*l)[1], caption = (*l)[2];
                bool shown = false;
                for (Form* form : app.forms())
                    for (Control* c : form->controls()) {
                        if (c->kind() != ControlKind::Button) continue;
                        std::string text = static_cast<Button*>(c)->Caption();
                        const size_t amp = text.find('&');
                        if (amp == std::string::npos || amp + 1 >= text.size()) continue;
                        const char underlined = static_cast<char>(std::toupper(static_cast<unsigned char>(text[amp + 1])));
                        text.erase(amp, 1);
                        shown = shown || (text == caption && underlined == key[0]);
                    }
                EXPECT_TRUE(shown) << name << ": no button \"" << caption << "\" underlined at " << key;
            }
            EXPECT_GT(found, 0) << name;
        }
    }
    // The programs: one folder of src/ each, with its main.cpp.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CORVANE_SOURCE_DIR) + "/src")) {
        if (!std::filesystem::exists(entry.path() / "main.cpp")) continue;
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(listed.count(name)) << name << " has no row of letters";
    }
}

}  // namespace
}  // namespace corvane
