// The contract pick list: the list, the pick that fills the ticket screen, and its refusals.
#include <gtest/gtest.h>

#include "lookup_fixture.h"

namespace corvane {
namespace {

ContractRecord Contract(const std::string& id, const std::string& commodity, const std::string& vendor,
                        const std::string& type, int32_t amount, int32_t cost, int32_t quantity) {
    ContractRecord c = MakeContract(id, commodity, vendor);
    c.ContractType = type;
    c.ContractAmount = amount;
    c.DeliveredCost = cost;
    c.DeliveredQuantity = quantity;
    c.BaseMoisture1 = 1550;
    c.BaseMoisture2 = 1400;
    c.BaseTestWeight = 5600;
    return c;
}

class ContractPickListTest : public LookupTest {
protected:
    ContractPickListTest() {
        DockageTables corn;
        corn.pay[0] = 3;
        yard.AddCommodity(MakeCommodity("CORN", "CORN SHELLED #2"), corn);
        yard.AddVendor(MakeVendor("AGRI", "AGRICULTURAL SUPPLY COMPANY OF KANSAS"));
        yard.AddVendor(MakeVendor("BOB", "BOB'S GRAIN"));
        yard.AddContract(Contract("C200", "CORN", "BOB", "P", 500000, 0, 120000));    // 1
        yard.AddContract(Contract("C100", "CORN", "AGRI", "D", 100000, 25050, 0));    // 2
        yard.AddContract(Contract("C300", "OATS", "AGRI", "D", 100000, 0, 0));        // 3: commodity not on file
        yard.AddContract(Contract("C400", "CORN", "NOBODY", "d", 100000, 0, 0));      // 4: vendor not on file
        yard.AddContract(Contract("C500", "CORN", "BOB", "D", 100000, 0, 0));         // 5: slot blanked below
        yard.AddContract(MakeContract("", "", ""));                                   // 6: a deleted contract
        LoadCommodityList(folder(), cur);
        LoadContractList(folder(), cur);
        yard.PutContractAt(5, MakeContract("", "", "")).WriteRecordBytes(
            "CONTRACT.DAT", ContractRecord::kLength, 5, EncodeRecord(Contract("C500", "CORN", "BOB", "D", 1, 0, 0)));
        tckt.Show();
        for (Label* label : {&tckt.lblComid, &tckt.lblAcid, &tckt.lblBal, &tckt.lblMst, &tckt.lblTwgt}) {
            label->SetCaption("before");
        }
    }

    ContractPickList& pop = screens.popCont1;

    // Opens the list and chooses the contract of that ID.
    void PickContract(const std::string& id) {
        driver.Click(tckt.SSCommand1);
        for (int r = 0; r < pop.SSDBGrid1.Rows(); ++r) {
            if (pop.SSDBGrid1.CellText(r, 0) == id + std::string(9 - id.size(), ' ')) {
                driver.ChooseRow(pop.SSDBGrid1, r);
                return;
            }
        }
        FAIL() << id << " not listed";
    }

    // The captions and texts a pick may change, in screen order.
    Lines Screen() const {
        return {tckt.txtCnt.Text(), tckt.txtComm.Text(), tckt.lblComid.Caption(), tckt.txtVend.Text(),
                tckt.lblAcid.Caption(), tckt.lblBal.Caption(), tckt.lblMst.Caption(), tckt.lblTwgt.Caption()};
    }
};

TEST_F(ContractPickListTest, ListsTheKeyListInIdOrderWithCommodityAndVendor) {
    driver.Click(tckt.SSCommand1);
    EXPECT_EQ(pop.Caption(), "CONTRACTS");
    EXPECT_EQ(pop.SSDBGrid1.Caption(), "CONTRACTS ON FILE");
    EXPECT_EQ(pop.SSDBGrid1.Columns()[2].heading, "VENDOR ID");
    // The blank key of the deleted contract and the key list's blank end are not listed; the
    // contract whose slot was blanked still is.
    EXPECT_EQ(Rows(pop.SSDBGrid1), (Lines{
                                       "C100     |CORN|AGRI    ",
                                       "C200     |CORN|BOB     ",
                                       "C300     |OATS|AGRI    ",
                                       "C400     |CORN|NOBODY  ",
                                       "C500     |CORN|BOB     ",
                                   }));
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(ContractPickListTest, APickFillsTheTicketScreenAndFocusesTheCommodity) {
    size_t m = Mark();
    PickContract("C100");
    EXPECT_EQ(Screen(), (Lines{"C100     ", "CORN", "CORN SHELLED #2 ", "AGRI    ", "AGRICULTURAL SUPPLY COMPANY ",
                               "    749.50 LEFT", "  15.50   14.00", "TEST WT =   56.00"}));
    EXPECT_EQ(Log(m, {"unload", "gotfocus frmTckt"}),
              (Lines{"gotfocus frmTckt.SSCommand1", "unload popCont1",
                     // the list unloads first; the button that opened it has the focus back
                     // until the commodity field takes it
                     "gotfocus frmTckt.SSCommand1", "gotfocus frmTckt.txtComm"}));
    EXPECT_TRUE(tckt.txtComm.HasFocus());
    EXPECT_FALSE(pop.IsLoaded());
    EXPECT_EQ(tckt.LastContractSlot, 2);
    EXPECT_EQ(cur.ContractSlot, 2);
    EXPECT_EQ(cur.CurContract.ContractId, "C100     ");
    EXPECT_EQ(cur.VendorRecNo, 1);
    EXPECT_EQ(cur.CommodityNo, 1);
    EXPECT_EQ(cur.CurCommodity.CommodityId, "CORN");
    EXPECT_EQ(cur.ShrinkPayTable[0], 3);
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(ContractPickListTest, TheBalanceLabelFollowsTheContractType) {
    PickContract("C200");  // pounds: the quantity delivered counts, not the cost
    EXPECT_EQ(tckt.lblBal.Caption(), "   3800.00 LEFT");
    tckt.lblBal.SetCaption("before");
    PickContract("C400");  // a lower-case type is no known type
    EXPECT_EQ(tckt.lblBal.Caption(), "before");
    EXPECT_EQ(tckt.lblTwgt.Caption(), "TEST WT =   56.00");
}

TEST_F(ContractPickListTest, TheVendorIsFilledOnlyWhenTheContractChanges) {
    PickContract("C100");
    tckt.txtVend.SetText("BOB");  // the clerk changes the vendor
    PickContract("C100");
    EXPECT_EQ(tckt.txtVend.Text(), "BOB");
    // Exit empties the contract and leaves the last contract as it was.
    driver.Click(tckt.SSCommand1);
    driver.Click(pop.cmdUnpop);
    EXPECT_EQ(tckt.txtCnt.Text(), "");
    EXPECT_TRUE(tckt.txtCnt.HasFocus());
    EXPECT_EQ(tckt.LastContractSlot, 2);
    PickContract("C100");
    EXPECT_EQ(tckt.txtCnt.Text(), "C100     ");
    EXPECT_EQ(tckt.txtVend.Text(), "BOB");
    // Another contract fills its own vendor.
    PickContract("C200");
    EXPECT_EQ(tckt.txtVend.Text(), "BOB     ");
    EXPECT_EQ(tckt.lblAcid.Caption(), "BOB'S GRAIN                 ");
    EXPECT_EQ(tckt.LastContractSlot, 1);
}

TEST_F(ContractPickListTest, AContractWhoseVendorIsNotOnFileFillsAllButTheVendor) {
    tckt.txtVend.SetText("TYPED");
    PickContract("C400");
    EXPECT_EQ(tckt.txtVend.Text(), "TYPED");
    EXPECT_EQ(tckt.lblAcid.Caption(), "before");
    EXPECT_EQ(tckt.txtCnt.Text(), "C400     ");
    EXPECT_EQ(tckt.txtComm.Text(), "CORN");
    EXPECT_EQ(tckt.LastContractSlot, 4);
}

// Refusals: the message, the contract field emptied, nothing else filled, the list unloaded.
TEST_F(ContractPickListTest, RefusedPicksEmptyTheContractAndFillNothing) {
    struct Case {
        const char* what;
        const char* contract;  // nullptr: no current row
        const char* focus;
    };
    const Case cases[] = {
        {"no current row", nullptr, "frmTckt.txtCnt"},
        // Its slot was blanked: the ticket goes on without a contract, in the commodity field.
        {"no longer indexed", "C500", "frmTckt.txtComm"},
        // Its commodity is not on file: there is no commodity record or dockage table to read.
        {"commodity not on file", "C300", "frmTckt.txtCnt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tckt.txtCnt.SetText("TYPED");
        tckt.txtComm.SetText("WHT");
        tckt.txtVend.SetText("VEND");
        tckt.LastContractSlot = 7;
        cur.CommodityNo = 9;
        const Lines before = Screen();
        driver.Answer(mb::OK);
        size_t m = Mark();
        if (c.contract) {
            PickContract(c.contract);
        } else {
            driver.Click(tckt.SSCommand1);
            driver.ChooseRow(pop.SSDBGrid1, -1);
        }
        EXPECT_EQ(Log(m, {"msgbox"}),
                  (Lines{"msgbox 272 \"INVALID CONTRACT ID\" \"Err....Invalid Contract Id....Try again !!\" -> 1"}));
        Lines after = before;
        after[0] = "";
        EXPECT_EQ(Screen(), after);
        EXPECT_EQ(app.FocusedControl()->FullName(), c.focus);
        EXPECT_EQ(tckt.LastContractSlot, 7);
        EXPECT_EQ(cur.CommodityNo, 9);
        EXPECT_FALSE(pop.IsLoaded());
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

}  // namespace
}  // namespace corvane
