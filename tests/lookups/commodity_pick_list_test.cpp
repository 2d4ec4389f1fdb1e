// The commodity pick lists: the three orders, the pick into the ticket screen and its refusals.
#include <gtest/gtest.h>

#include <cstdio>

#include "lookup_fixture.h"

namespace corvane {
namespace {

// Each test works on the ticket screen and pick lists that LookupTest provides, with `cur` holding
// the key lists the lists are checked against.
class CommodityPickListTest : public LookupTest {
protected:
    // Eight commodity records: a deleted one (blank ID) at 4 and a never-written one at 6; two
    // names alike, the later record with the lower ID.
    void Commodities() {
        yard.PutCommodityAt(1, MakeCommodity("10", "CORN SHELLED #2"));
        yard.PutCommodityAt(2, MakeCommodity("Z9", "ALFALFA HAY"));
        yard.PutCommodityAt(3, MakeCommodity("A1", "WHEAT MIDDS"));
        yard.PutCommodityAt(4, MakeCommodity("", ""));
        yard.PutCommodityAt(5, MakeCommodity("B2", "ALFALFA HAY"));
        yard.PutCommodityAt(7, MakeCommodity("9", "SOYBEAN MEAL 44%"));
        yard.PutCommodityAt(8, MakeCommodity("12AB", "CORN GLUTEN FEED"));
        // The key list in `cur` is built from the file as it stands now; a later change to the
        // file is not seen until this is called again, which the renumbering test relies on.
        LoadCommodityList(folder(), cur);
    }
    // The ID column of a list, each ID trimmed.
    static std::vector<std::string> Ids(const Grid& grid) {
        std::vector<std::string> ids;
        for (int r = 0; r < grid.Rows(); ++r) {
            std::string id = grid.CellText(r, 0);
            // Trims trailing blanks: for "A1  " the last non-blank is at 1, so substr(0, 2) gives
            // "A1"; for an all-blank ID find_last_not_of returns npos, npos + 1 wraps to 0, and
            // the result is empty.
            ids.push_back(id.substr(0, id.find_last_not_of(' ') + 1));
        }
        return ids;
    }
    // Shows the ticket screen before clicking its button and hands back the given list, so a
    // caller can open and use it in one expression.
    CommodityPickList& Open(Button& button, CommodityPickList& pop) {
        tckt.Show();
        driver.Click(button);
        return pop;
    }
};

TEST_F(CommodityPickListTest, ListsInTheOrderTheSettingsAsk) {
    Commodities();
    struct Case {
        char flag;
        Lines ids;
    };
    // Every order shows the whole 16-character name beside the ID, as the record holds them.
    const std::string gluten = "12AB|CORN GLUTEN FEED", hay = "B2  |ALFALFA HAY     ";
    // Plain character order: digits sort before letters and "9" comes after "12AB". The blank
    // record 4 and the unwritten record 6 are not listed.
    const Lines by_id = {"10", "12AB", "9", "A1", "B2", "Z9"};
    // In 'N' order A1, B2 and Z9 all count as 0; in 'D' order the two ALFALFA HAY rows keep record
    // order, so Z9 (record 2) precedes B2 (record 5). Any other flag, lower-case 'n' included,
    // falls back to ID order.
    const Case cases[] = {
        {'L', by_id},
        // By the number each ID begins with (letters only: 0), equal numbers by ID.
        {'N', {"A1", "B2", "Z9", "9", "10", "12AB"}},
        // By the names' first 14 characters, equal names by record number.
        {'D', {"Z9", "B2", "12AB", "10", "9", "A1"}},
        {'X', by_id}, {' ', by_id}, {'\0', by_id}, {'n', by_id},
    };
    for (const Case& c : cases) {
        // The flag is traced as a number so that ' ' and '\0' are readable in a failure message.
        SCOPED_TRACE(::testing::Message() << "flag " << static_cast<int>(c.flag));
        ListOrder(c.flag);
        CommodityPickList& pop = Open(tckt.SSCommand4, screens.popComm4);
        EXPECT_EQ(Ids(pop.SSDBGrid1), c.ids);
        // Row 1 is B2 in the 'N' and 'D' orders and 12AB in the rest; both rows show the ID padded
        // to 4 and the name padded to 16.
        EXPECT_EQ(Rows(pop.SSDBGrid1)[1], c.flag == 'N' || c.flag == 'D' ? hay : gluten);
        EXPECT_EQ(OpenFileCount(), 0);
        // Unloading here makes the next case's opening rebuild the list under the new flag.
        driver.Click(pop.cmdUnpop);
    }
}

// Member pointers let one test body drive both copies of the list; `writes_name` tells whether the
// pick writes lblComid, and `next` is the control that should get the focus afterwards.
struct Instance {
    const char* name;
    CommodityPickList asking::AskingScreens::*pop;
    Button asking::TicketScreen::*button;
    TextBox asking::TicketScreen::*field;
    bool writes_name;
    const char* next;
};

const Instance kInstances[] = {
    {"popComm4", &asking::AskingScreens::popComm4, &asking::TicketScreen::SSCommand4, &asking::TicketScreen::txtComm,
     true, "frmTckt.txtVend"},
    {"popComm5", &asking::AskingScreens::popComm5, &asking::TicketScreen::SSCommand6, &asking::TicketScreen::txtCinv,
     false, "frmTckt.txtCinv"},
};

TEST_F(CommodityPickListTest, APickWritesTheIdAsListedLoadsTheCommodityAndMovesOn) {
    Commodities();
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.name);
        // Clearing `cur` makes the CommodityNo check prove this pick loaded record 3; the key list
        // is rebuilt because clearing emptied it.
        cur = CurrentRecords{};
        LoadCommodityList(folder(), cur);
        tckt.lblComid.SetCaption("before");
        CommodityPickList& pop = Open(tckt.*in.button, screens.*in.pop);
        // In ID order A1 is the fourth row (10, 12AB, 9, A1) and record 3 in the file.
        ASSERT_EQ(pop.SSDBGrid1.CellText(3, 0), "A1  ");
        size_t m = Mark();
        driver.ChooseRow(pop.SSDBGrid1, 3);
        EXPECT_EQ(Log(m), (Lines{std::string("rowchosen ") + in.name + ".SSDBGrid1 3", std::string("unload ") + in.name,
                                 std::string("gotfocus ") + in.next}));
        EXPECT_EQ((tckt.*in.field).Text(), "A1  ");  // not trimmed
        EXPECT_EQ(tckt.lblComid.Caption(), in.writes_name ? "WHEAT MIDDS     " : "before");
        EXPECT_EQ(cur.CommodityNo, 3);
        EXPECT_EQ(cur.CurCommodity.CommodityName, "WHEAT MIDDS     ");
        EXPECT_FALSE(pop.IsLoaded());
    }
}

TEST_F(CommodityPickListTest, ExitAndAChoiceWithoutARowEmptyAndFocusTheOwnFieldAndUnload) {
    Commodities();
    for (const Instance& in : kInstances) {
        SCOPED_TRACE(in.name);
        TextBox& field = tckt.*in.field;
        field.SetText("TYPED");
        CommodityPickList& pop = Open(tckt.*in.button, screens.*in.pop);
        size_t m = Mark();
        driver.Click(pop.cmdUnpop);
        EXPECT_EQ(Log(m, {"unload", "gotfocus"}),
                  (Lines{std::string("gotfocus ") + in.name + ".cmdUnpop", std::string("unload ") + in.name,
                         "gotfocus " + field.FullName()}));
        EXPECT_EQ(field.Text(), "");

        field.SetText("TYPED");
        Open(tckt.*in.button, pop);
        driver.Answer(mb::OK);
        m = Mark();
        // Row -1 stands for a choice made with no current row.
        driver.ChooseRow(pop.SSDBGrid1, -1);
        EXPECT_EQ(Log(m, {"msgbox", "unload", "gotfocus"}),
                  (Lines{"msgbox 272 \"INVALID COMMODITY ID\" \"Err....Invalid Commodity Id....Try again !!\" -> 1",
                         std::string("unload ") + in.name, "gotfocus " + field.FullName()}));
        EXPECT_EQ(field.Text(), "");
        EXPECT_FALSE(pop.IsLoaded());
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

TEST_F(CommodityPickListTest, AListedIdNoLongerInTheKeyListEmptiesTheFieldAndKeepsTheListLoaded) {
    Commodities();
    CommodityPickList& pop = Open(tckt.SSCommand4, screens.popComm4);
    // Commodity A1 is renumbered after the list was built and the screen reloads its key list.
    yard.PutCommodityAt(3, MakeCommodity("A2", "WHEAT MIDDS"));
    LoadCommodityList(folder(), cur);
    tckt.txtComm.SetText("TYPED");
    size_t m = Mark();
    driver.ChooseRow(pop.SSDBGrid1, 3);
    EXPECT_EQ(Log(m, {"msgbox", "unload", "gotfocus"}), (Lines{"gotfocus frmTckt.txtComm"}));
    EXPECT_EQ(tckt.txtComm.Text(), "");
    EXPECT_EQ(cur.CommodityNo, 0);
    EXPECT_TRUE(pop.IsLoaded());
    EXPECT_EQ(app.ActiveForm(), &tckt);
}

TEST_F(CommodityPickListTest, CommoditiesBeyondTheListsRoomAreReportedOneByOneAndLeftOut) {
    // Two more commodities than the list holds: each extra one raises its own Yes/No question, so
    // two Yes answers are queued before the list opens.
    const int total = CommodityPickList::kMaxCommodities + 2;
    for (int i = 1; i <= total; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "C%03d", i);
        yard.PutCommodityAt(i, MakeCommodity(id, "COMMODITY"));
    }
    LoadCommodityList(folder(), cur);
    driver.Answer(mb::Yes);
    driver.Answer(mb::Yes);
    CommodityPickList& pop = Open(tckt.SSCommand4, screens.popComm4);
    ASSERT_EQ(driver.Boxes().size(), 2u);
    for (const ShownBox& box : driver.Boxes()) {
        EXPECT_EQ(box.prompt, "Subscript Out of Range. Continue?");
        EXPECT_EQ(box.style, mb::YesNo);
    }
    ASSERT_EQ(pop.SSDBGrid1.Rows(), CommodityPickList::kMaxCommodities);
    // The first records fill the list in record order; the two that did not fit are left out.
    EXPECT_EQ(pop.SSDBGrid1.CellText(0, 0), "C001");
    EXPECT_EQ(pop.SSDBGrid1.CellText(254, 0), "C255");
}

}  // namespace
}  // namespace corvane
