// The vendor and shipper pick lists: what they list, in which order, and what a choice or Exit
// does to the screen that opened them.
#include <gtest/gtest.h>

#include "lookup_fixture.h"

namespace corvane {
namespace {

class IdPickListTest : public LookupTest {
protected:
    // A row as the list shows it: the ID in 8 characters, the name in 30.
    static std::string Row(const std::string& id, const std::string& name) {
        return id + std::string(8 - id.size(), ' ') + "|" + name + std::string(30 - name.size(), ' ');
    }

    // Vendors in slot order, with the slots a list must skip or read through.
    void FiveVendorsAndOddSlots() {
        yard.AddVendor(MakeVendor("SMITH", "SMITH GRAIN, FEED & SEED CO. OF KANSAS"));  // 1: name over 30
        yard.AddVendor(MakeVendor("ADAMS", "ADAMS FARMS"));                               // 2
        yard.AddVendor(MakeVendor("  BOB", "BOB'S ELEVATOR"));                            // 3: leading blanks
        yard.AddVendor(MakeVendor("GONE", "DELETED VENDOR"));                             // 4: blank slot
        yard.AddVendor(MakeVendor("NULL", "NEVER INDEXED"));                              // 5: NUL slot
        yard.AddVendor(MakeVendor("OLDID", "RENAMED IN THE MASTER"));                     // 6: stale slot
        yard.AddVendor(MakeVendor("C1", "COOP ONE"));                                     // 7
        yard.WriteRecordBytes("VENDLIST.DAT", 9, 4, std::string(8, ' ') + ":");
        yard.WriteRecordBytes("VENDLIST.DAT", 9, 5, std::string(9, '\0'));
        yard.WriteRecordBytes("VENDLIST.DAT", 9, 6, "ZED     :");
    }
};

TEST_F(IdPickListTest, ListsTheIndexedVendorsByTrimmedIdWhateverTheOrderFlag) {
    FiveVendorsAndOddSlots();
    // A slot beyond the master's record count is not read.
    yard.WriteRecordBytes("VENDLIST.DAT", 9, 8, "ZZZ     :");
    const Lines expected = {
        Row("ADAMS", "ADAMS FARMS"),
        Row("  BOB", "BOB'S ELEVATOR"),  // sorted as BOB, shown as the record holds it
        Row("C1", "COOP ONE"),
        Row("SMITH", "SMITH GRAIN, FEED & SEED CO. O"),  // the first 30 characters, "," in its cell
        Row("OLDID", "RENAMED IN THE MASTER"),  // the slot says ZED: sorted so, the record's own ID
    };
    for (char flag : {'L', 'N', 'D'}) {
        SCOPED_TRACE(flag);
        ListOrder(flag);
        tckt.Show();
        driver.Click(tckt.SSCommand2);
        EXPECT_EQ(Rows(screens.popVEND1.SSDBGrid1), expected);
        EXPECT_EQ(screens.popVEND1.Caption(), "VENDORS");
        EXPECT_EQ(screens.popVEND1.SSDBGrid1.Caption(), "VENDORS ON FILE");
        EXPECT_EQ(screens.popVEND1.SSDBGrid1.FontSize(), 16);
        EXPECT_EQ(OpenFileCount(), 0);
        driver.Click(screens.popVEND1.cmdUnpop);
    }
}

// Each copy of the list with the controls it writes into and focuses.
struct Instance {
    const char* name;
    IdPickList asking::AskingScreens::*pop;
    Form& (*screen)(asking::AskingScreens&);
    Button& (*button)(asking::AskingScreens&);
    TextBox& (*field)(asking::AskingScreens&);
    Label* (*label)(asking::AskingScreens&);
    const char* next;
    const char* noun;
};

const Instance kInstances[] = {
    {"popVEND1", &asking::AskingScreens::popVEND1, [](auto& s) -> Form& { return s.frmTckt; },
     [](auto& s) -> Button& { return s.frmTckt.SSCommand2; }, [](auto& s) -> TextBox& { return s.frmTckt.txtVend; },
     [](auto& s) -> Label* { return &s.frmTckt.lblAcid; }, "frmTckt.txtShip", "VENDOR"},
    {"popShip4", &asking::AskingScreens::popShip4, [](auto& s) -> Form& { return s.frmTckt; },
     [](auto& s) -> Button& { return s.frmTckt.SSCommand5; }, [](auto& s) -> TextBox& { return s.frmTckt.txtShip; },
     [](auto&) -> Label* { return nullptr; }, "frmTckt.txtGross", "SHIPPER"},
    {"popVEND6", &asking::AskingScreens::popVEND6, [](auto& s) -> Form& { return s.frmPycvr; },
     [](auto& s) -> Button& { return s.frmPycvr.SSCommand2; }, [](auto& s) -> TextBox& { return s.frmPycvr.txtId; },
     [](auto& s) -> Label* { return &s.frmPycvr.lblName; }, "frmPycvr.txtAmnt", "VENDOR"},
    {"popVEND4", &asking::AskingScreens::popVEND4, [](auto& s) -> Form& { return s.frmCvene; },
     [](auto& s) -> Button& { return s.frmCvene.SSCommand1; }, [](auto& s) -> TextBox& { return s.frmCvene.txtId; },
     [](auto&) -> Label* { return nullptr; }, "frmCvene.txtName", "VENDOR"},
};

TEST_F(IdPickListTest, APickWritesTheTrimmedKeyAndNameThenFocusesTheNextField) {
    yard.AddVendor(MakeVendor("  BOB", "  BOB'S ELEVATOR WITH A LONG NAME"));
    yard.AddShipper(MakeShipper("  BOB", "BOB'S TRUCKING"));
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.name);
        IdPickList& pop = screens.*in.pop;
        in.screen(screens).Show();
        TextBox& field = in.field(screens);
        field.SetText("OLD");
        driver.Click(in.button(screens));
        ASSERT_EQ(app.ActiveForm(), &pop);
        size_t m = Mark();
        driver.ChooseRow(pop.SSDBGrid1, 0);
        // The pick list is gone before the next field's GotFocus runs: that handler checks the
        // field the list just filled.
        EXPECT_EQ(Log(m), (Lines{std::string("rowchosen ") + in.name + ".SSDBGrid1 0", std::string("unload ") + in.name,
                                 std::string("gotfocus ") + in.next}));
        EXPECT_EQ(field.Text(), "BOB");
        if (Label* label = in.label(screens)) {
            EXPECT_EQ(label->Caption(), "BOB'S ELEVATOR WITH A LONG N");
        }
        EXPECT_FALSE(pop.IsLoaded());
        in.screen(screens).Hide();
    }
}

TEST_F(IdPickListTest, ExitEmptiesAndFocusesTheAskingField) {
    yard.AddVendor(MakeVendor("ADAMS", "ADAMS FARMS"));
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.name);
        IdPickList& pop = screens.*in.pop;
        in.screen(screens).Show();
        in.field(screens).SetText("TYPED");
        driver.Click(in.button(screens));
        size_t m = Mark();
        driver.Click(pop.cmdUnpop);
        EXPECT_EQ(Log(m), (Lines{std::string("gotfocus ") + in.name + ".cmdUnpop", std::string("unload ") + in.name,
                                 "gotfocus " + in.field(screens).FullName()}));
        EXPECT_EQ(in.field(screens).Text(), "");
        EXPECT_FALSE(pop.IsLoaded());
        in.screen(screens).Hide();
    }
}

TEST_F(IdPickListTest, AChoiceWithoutACurrentRowIsRefusedAndTheListStaysLoadedWithItsRows) {
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.name);
        IdPickList& pop = screens.*in.pop;
        yard.AddVendor(MakeVendor("ADAMS", "ADAMS FARMS"));
        yard.AddShipper(MakeShipper("HAUL", "HAUL-IT"));
        in.screen(screens).Show();
        TextBox& field = in.field(screens);
        field.SetText("TYPED");
        driver.Click(in.button(screens));
        const Lines rows = Rows(pop.SSDBGrid1);
        ASSERT_FALSE(rows.empty());

        driver.Answer(mb::OK);
        size_t m = Mark();
        driver.ChooseRow(pop.SSDBGrid1, -1);
        const std::string noun = in.noun;
        const std::string word = noun == "VENDOR" ? "Vendor" : "Shipper";
        EXPECT_EQ(Log(m, {"msgbox", "gotfocus", "unload"}),
                  (Lines{"msgbox 272 \"INVALID " + noun + " ID\" \"Err...." + "Invalid " + word + " Id....Try again !!\" -> 1",
                         "gotfocus " + field.FullName()}));
        EXPECT_EQ(field.Text(), "");
        EXPECT_TRUE(pop.IsLoaded());
        EXPECT_EQ(app.ActiveForm(), &in.screen(screens));
        EXPECT_EQ(OpenFileCount(), 0);

        // The next press shows the same rows without reading the files again.
        yard.AddVendor(MakeVendor("AAA", "NEW SINCE"));
        yard.AddShipper(MakeShipper("AAA", "NEW SINCE"));
        m = Mark();
        driver.Click(in.button(screens));
        EXPECT_TRUE(Log(m, {"load"}).empty());
        EXPECT_EQ(app.ActiveForm(), &pop);
        EXPECT_EQ(Rows(pop.SSDBGrid1), rows);
        driver.Click(pop.cmdUnpop);
        in.screen(screens).Hide();
    }
}

TEST_F(IdPickListTest, AnEmptyMasterGivesAnEmptyListWhoseChoiceIsRefused) {
    tckt.Show();
    driver.Click(tckt.SSCommand5);
    EXPECT_EQ(screens.popShip4.Caption(), "SHIPPERS");
    EXPECT_EQ(screens.popShip4.SSDBGrid1.Caption(), "SHIPPERS ON FILE");
    EXPECT_EQ(screens.popShip4.SSDBGrid1.Rows(), 0);
    driver.Answer(mb::OK);
    driver.Key(key::Enter);  // Enter on the grid chooses the current row: there is none
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_EQ(driver.Boxes()[0].title, "INVALID SHIPPER ID");
    EXPECT_TRUE(tckt.txtShip.HasFocus());
}

}  // namespace
}  // namespace corvane
