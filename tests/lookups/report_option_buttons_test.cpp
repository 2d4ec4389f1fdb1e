// A screen's saved options through its report option block: a small screen with a two-button
// and a three-button option restores them from blank, NUL and odd records and saves them back.
#include <gtest/gtest.h>

#include "common/settings/report_options.h"
#include "lookups/report_option_buttons.h"
#include "platform/forms/application.h"
#include "platform/forms/driver.h"
#include "support/temp_folder.h"
#include "support/yard_builder.h"

namespace corvane {
namespace {

// Restores and saves a two-button and a three-button option group through ReportOptionFile, each
// group in its own value slot (1 and 2) of a report's records.
class OptionsScreen : public Form {
public:
    explicit OptionsScreen(Application& app) : Form(app, "frmOpts", "OPTIONS") {
        Frame2.SetLayout({{Option3, Option4}});
        Frame1.SetLayout({{optIyes, optIno, optChk}});
        SetLayout({{Frame2}, {Frame1}});
    }
    // Reads slot 1 into Option3/Option4 and slot 2 into optIyes/optIno/optChk, then closes the
    // file before DoEvents.
    void GetReportDefault(int report) {
        ReportOptionFile file(app().DataFolder());
        SelectStoredOption(file.Value(report, 1), {&Option3, &Option4});
        SelectStoredOption(file.Value(report, 2), {&optIyes, &optIno, &optChk});
        file.Close();
        DoEvents();
    }
    // Writes the code of the set button of each group to slots 1 and 2. The next test shows
    // Option4 and optIno are each stored as "2", blank-padded.
    void SaveReportDefault(int report) {
        ReportOptionFile file(app().DataFolder());
        file.Write(report, 1, SelectedOptionCode({&Option3, &Option4}));
        file.Write(report, 2, SelectedOptionCode({&optIyes, &optIno, &optChk}));
        file.Close();
        DoEvents();
    }
    Frame Frame2{*this, "Frame2", "Print Audit Trail"};
    OptionButton Option3{*this, "Option3", "Yes"};
    OptionButton Option4{*this, "Option4", "No"};
    Frame Frame1{*this, "Frame1", "Report"};
    OptionButton optIyes{*this, "optIyes", "Standard"};
    OptionButton optIno{*this, "optIno", "Financial"};
    OptionButton optChk{*this, "optChk", "Checkoff"};
};

TEST(ReportOptionButtons, StoredCodesSelectTheirButtonsAndAnythingElseTheFirst) {
    struct Case {
        std::string yes_no, layout;  // the records' bytes, NUL-padded
        const char* selected;        // the two buttons set
    };
    // NULs and blanks around a digit do not hide it ("2\0 " selects Option4, and NULs before "3"
    // select optChk). Leading "3" of "3x" still selects optChk. Blank, "0", "7", "No" and, for
    // three buttons, "4" fall back to the first button.
    const std::vector<Case> cases = {
        {"", "", "Option3 optIyes"},                                   // never written
        {std::string("2\0 ", 3), std::string("\0\0003", 4), "Option4 optChk"},
        {" 2 ", "2", "Option4 optIno"},
        {"7", "0", "Option3 optIyes"},
        {"No", "3x", "Option3 optChk"},
        {"1", "4", "Option3 optIyes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        TempFolder dir;
        YardBuilder yard(dir.path());
        std::string a = c.yes_no, b = c.layout;
        // Records are 32 bytes, so the case's bytes are padded with NULs, not blanks.
        a.resize(32, '\0');
        b.resize(32, '\0');
        // Report 204 reads these two record numbers, as this test sets them up.
        yard.WriteRecordBytes("WRPTDFLT.DAT", 32, 6497, a);
        yard.WriteRecordBytes("WRPTDFLT.DAT", 32, 6498, b);
        Application app;
        app.SetDataFolder(dir.path());
        OptionsScreen screen(app);
        screen.Show();
        screen.GetReportDefault(204);
        std::string selected;
        for (const OptionButton* o : {&screen.Option3, &screen.Option4, &screen.optIyes, &screen.optIno, &screen.optChk}) {
            if (o->Value()) selected += (selected.empty() ? "" : " ") + o->name();
        }
        EXPECT_EQ(selected, c.selected);
    }
}

// The first screen is destroyed at the end of its block, so the second one sees only what was
// saved to the file.
TEST(ReportOptionButtons, SaveWritesTheCodesOfTheSetButtonsAndTheNextStartRestoresThem) {
    TempFolder dir;
    YardBuilder yard(dir.path());
    Application app;
    app.SetDataFolder(dir.path());
    HeadlessDriver driver(app);
    {
        OptionsScreen screen(app);
        screen.Show();
        screen.GetReportDefault(204);
        driver.Click(screen.Option4);
        driver.Click(screen.optIno);
        screen.SaveReportDefault(204);
    }
    // Each saved code is the button's position in its group, blank-padded to 32 characters:
    // Option4 and optIno are both second.
    EXPECT_EQ(yard.ReadRecordBytes("WRPTDFLT.DAT", 32, 6497), "2" + std::string(31, ' '));
    EXPECT_EQ(yard.ReadRecordBytes("WRPTDFLT.DAT", 32, 6498), "2" + std::string(31, ' '));
    OptionsScreen again(app);
    again.Show();
    again.GetReportDefault(204);
    EXPECT_TRUE(again.Option4.Value());
    EXPECT_TRUE(again.optIno.Value());
    EXPECT_FALSE(again.Option3.Value());
}

}  // namespace
}  // namespace corvane
