// The vendor screen and its deletion, driven by the scenario scripts in scenarios/, with the
// bytes of VENDOR.DAT and VENDLIST.DAT checked after each.
#include <sys/wait.h>

#include <filesystem>
#include <functional>

#include "support/fed_screen.h"
#include "vendor_screen_fixture.h"

namespace corvane::testing {
namespace {

// Save pressed, and refused for the fields `named` (changed by another program since the look-up
// of vendor `id`): nothing written, the clerk told which.
std::string SavedRefusedFor(const std::string& id, const std::string& named) {
    return "answer OK\nclick cmdSave\nexpect-msg \"Err....Vendor " + id + " was not saved: another program changed " +
           named +
           " since it was looked up....Nothing was written. The screen shows what is on file there now and keeps your "
           "other changes: type again what you want there, then Save !!\"\n";
}

TEST_F(VendorScreen, ChangeShowsAmountsAndRatesAndRewritesTheRecordInPlace) {
    const std::string index = Index();
    RunScript("change");
    VendorRecord want = acme;
    want.VendorName = PadTo("ACME GRAIN COMPANY", 32);
    want.YtdAmount = 12;   // 0.125: a half cent to the even cent
    want.YtdPaid = 38;     // 0.375
    want.PtdAmount = 0;
    want.PtdPaid = 250075;
    want.Outstanding = 100;  // 1,234.50: the comma ends the number
    want.CommodityNumbers = std::string("\x01\x02\0\0\0", 5);
    want.CheckoffRates = CheckoffRatesText({0.01f, 0.0275f, 0, 0, 1.25f});
    EXPECT_EQ(Vendor(1), EncodeRecord(want));  // the spare bytes come back as read
    EXPECT_EQ(Vendors().size(), 5u * VendorRecord::kLength);
    EXPECT_EQ(Index(), index);
}

TEST_F(VendorScreen, AddTakesTheFirstFreeSlotAndOverwritesTheDeletedRecord) {
    RunScript("add");
    VendorRecord want = MakeVendor("NEWV", "NEW VENDOR");
    want.VendorAddress = PadTo("PO BOX 9", 32);
    want.VendorCityStateZip = PadTo("AMES IA", 32);
    want.YtdAmount = 1250;
    want.PtdAmount = -300;
    want.Outstanding = 700;
    want.CommodityNumbers = std::string("\x03\0\0\0\0", 5);
    want.CheckoffRates = CheckoffRatesText({0.015f, 0, 0, 0, 0});
    want.VendorSpare = Nuls(8);  // no record was read since start-up
    EXPECT_EQ(Vendor(3), EncodeRecord(want));

    // The empty screen saved under a new ID that was never looked up: zeros everywhere.
    VendorRecord zero = MakeVendor("ZERO", "");
    zero.CommodityNumbers = Nuls(5);
    EXPECT_EQ(Vendor(6), EncodeRecord(zero));

    const std::string index = Index();
    EXPECT_EQ(index.size(), 900u);
    EXPECT_EQ(SlotOf(index, 3), "NEWV    :");
    EXPECT_EQ(SlotOf(index, 6), "ZERO    :");
    EXPECT_EQ(SlotOf(index, 7), "        :");
}

TEST_F(VendorScreen, ANewIdAfterALookUpCarriesTheLoadedVendorsFields) {
    RunScript("add_after_load");
    VendorRecord want = acme;
    want.VendorId = PadTo("ACME2", 8);
    EXPECT_EQ(Vendor(3), EncodeRecord(want));
    EXPECT_EQ(Vendor(1), EncodeRecord(acme));
    EXPECT_EQ(SlotOf(Index(), 3), "ACME2   :");
}

TEST_F(VendorScreen, DeleteFreesTheSlotAndBlanksTheIdOfTheRecordAsShown) {
    const std::string before = Vendor(2);
    RunScript("delete");
    VendorRecord want = DecodeRecord<VendorRecord>(before);  // commodities, rates, spare kept
    want.VendorId = std::string(8, ' ');
    want.PtdPaid = 4444;
    EXPECT_EQ(Vendor(2), EncodeRecord(want));
    EXPECT_EQ(SlotOf(Index(), 2), "        :");
    EXPECT_FALSE(run->program.frmDlvnd.IsLoaded());
    EXPECT_EQ(FindVendorRecord(folder(), ""), 2);  // the next new vendor takes it
}

TEST_F(VendorScreen, DeleteWithoutYesWritesNothing) {
    const std::string vendors = Vendors();
    const std::string index = Index();
    RunScript("delete_cancelled");
    EXPECT_EQ(Vendors(), vendors);
    EXPECT_EQ(Index(), index);
    EXPECT_FALSE(run->program.frmDlvnd.IsLoaded());
}

TEST_F(VendorScreen, DeleteOfAnIdThatWasNotLookedUpIsRefused) {
    const std::string vendors = Vendors();
    const std::string index = Index();
    RunScript("delete_refused");
    EXPECT_EQ(Vendors(), vendors);
    EXPECT_EQ(Index(), index);
}

TEST_F(VendorScreen, DeleteOfAVendorDeletedOrMovedElsewhereSinceTheLookUpIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> index;  // VENDLIST.DAT after the look-up of BOB in slot 2
        const char* prompt;
    } cases[] = {
        {"deleted", {"ACME", "", "", "CARL", "DAVE"}, "Err....No room for another Vendor !!!!....Try again !!"},
        {"moved", {"ACME", "OTHER", "", "CARL", "DAVE", "", "BOB"}, "Err....Look the Vendor up before deleting it....Try again !!"},
    };
    const std::string yard_index = Index();
    for (Case& c : cases) {
        WriteFileBytes(folder(), "VENDLIST.DAT", yard_index);
        NewRun();
        RunScript("look_up");
        c.index.resize(100);
        WriteIndex(folder(), c.index);
        const std::string vendors = Vendors();
        const std::string index = Index();
        RunScript("confirm_delete");
        ASSERT_EQ(Boxes().size(), 1u) << c.what;
        EXPECT_EQ(Boxes()[0].prompt, c.prompt) << c.what;
        EXPECT_EQ(Vendors(), vendors) << c.what;
        EXPECT_EQ(Index(), index) << c.what;
        EXPECT_TRUE(run->program.frmDlvnd.IsLoaded()) << c.what;
    }
}

TEST_F(VendorScreen, CommandWordsRebuildTheIndexAndRepairTheFile) {
    WriteIndex(folder(), {"ACME", "BOB", "STALE", "CARL", "DAVE", "", "GHOST"});
    RunScript("command_words");
    const std::string index = Index();
    EXPECT_EQ(index.size(), 900u);
    EXPECT_EQ(SlotOf(index, 3), "        :");
    EXPECT_EQ(SlotOf(index, 7), "        :");
    EXPECT_EQ(SlotOf(index, 5), "DAVE    :");
    // The repair cleared the commodities of every indexed vendor; the deleted record kept its name.
    for (int r : {1, 2, 4, 5}) EXPECT_EQ(RawText(Vendor(r), 125, 25), std::string(25, '\0')) << r;
    EXPECT_EQ(RawLong(Vendor(1), 105), 123456);
    EXPECT_EQ(RawText(Vendor(3), 9, 8), "OLD NAME");
}

// The repair reads every indexed vendor into the screen's vendor record: a vendor added after it
// gets the spare bytes of the last record the repair read (DAVE's, the highest ID), not those of
// the vendor looked up before.
TEST_F(VendorScreen, AVendorAddedAfterTheRepairCarriesTheSpareBytesOfTheLastRecordItRead) {
    VendorRecord dave = YardVendor("DAVE", "DAVE", std::string("\x09\0\0\0\0", 5), {});
    dave.VendorSpare = "DAVESPAR";
    yard.PutVendorAt(5, dave);
    RunText("type txtId ACME\nkey Enter\nexpect txtName \"ACME GRAIN CO\"\n"
            "type txtId ZIRGOPAW\nkey Enter\nexpect-focus txtId\n"
            "type txtId NEWV\nanswer OK\nkey Enter\nexpect-msg \"VENDORS ON FILE\"\n"
            "click cmdSave\nexpect txtId \"\"\n");
    EXPECT_EQ(SlotOf(Index(), 3), "NEWV    :");
    EXPECT_EQ(RawText(Vendor(3), 1, 8), "NEWV    ");
    EXPECT_EQ(RawText(Vendor(3), 150, 8), "DAVESPAR");
}

// A ticket and a payment saved for ACME at other workstations, and another clerk's save of its name,
// a rate and a commodity, while the screen shows it: the save writes what the clerk changed (the
// address and YTD paid, which nobody else changed) and keeps every other field as stored.
TEST_F(VendorScreen, ASaveWritesWhatTheClerkChangedAndKeepsTheRestAsStored) {
    RunText("type txtId ACME\nkey Enter\nexpect txtYtdb \" 1234.56\"\n");
    VendorRecord now = acme;
    now.YtdAmount += 13956;  // the ticket: 139.56 of business
    now.PtdAmount += 13956;
    now.Outstanding += 13956;
    now.PtdPaid += 5000;  // the payment: 50.00 paid this period
    now.Outstanding -= 5000;
    now.VendorName = PadTo("ACME GRAIN & FEED", 32);  // the other clerk
    now.CommodityNumbers[2] = '\x02';
    now.CheckoffRates = CheckoffRatesText({0.01f, 0.75f, 0.2f, 0, 1.25f});
    yard.PutVendorAt(1, now);
    RunText("type txtAdres \"200 ELM ST\"\ntype txtYtdp 7.00\nclick cmdSave\nexpect txtId \"\"\n");
    VendorRecord want = now;
    want.VendorAddress = PadTo("200 ELM ST", 32);
    want.YtdPaid = 700;
    EXPECT_EQ(Vendor(1), EncodeRecord(want));

    // Looked up again, changed nowhere, and saved: the file stays as it is.
    now = want;
    RunText("type txtId ACME\nkey Enter\nexpect txtYtdp \" 7.00\"\n");
    now.YtdAmount += 100;
    yard.PutVendorAt(1, now);
    RunText("click cmdSave\nexpect txtId \"\"\n");
    EXPECT_EQ(Vendor(1), EncodeRecord(now));

    // CARL looked up after BOB shows BOB's commodities in the rows CARL has none in: left as they
    // show, CARL keeps none there.
    const std::string carl = Vendor(4);
    RunText("type txtId BOB\nkey Enter\ntype txtId CARL\nkey Enter\nexpect txtCom2 MILO\n"
            "type txtCsz \"ABILENE KS\"\nclick cmdSave\nexpect txtId \"\"\n");
    VendorRecord carl_now = DecodeRecord<VendorRecord>(carl);
    carl_now.VendorCityStateZip = PadTo("ABILENE KS", 32);
    EXPECT_EQ(Vendor(4), EncodeRecord(carl_now));

    // A rate typed in such a row is the rate of the commodity the row shows: the row is stored as
    // the screen showed it, whether the clerk typed the commodity too or not.
    for (const char* typed : {"type txtChk3 0.02\n", "type txtCom3 MILO\ntype txtChk3 0.02\n"}) {
        SCOPED_TRACE(typed);
        yard.PutVendorAt(4, DecodeRecord<VendorRecord>(carl));
        RunText(std::string("type txtId BOB\nkey Enter\ntype txtId CARL\nkey Enter\nexpect txtCom3 MILO\n"
                            "expect txtChk3 \" 0.0000\"\n") +
                typed + "click cmdSave\nexpect txtId \"\"\n");
        VendorRecord want = DecodeRecord<VendorRecord>(carl);
        want.CommodityNumbers[2] = '\x02';
        want.CheckoffRates.replace(8, 4, CheckoffRatesText({0.02f, 0, 0, 0, 0}), 0, 4);
        EXPECT_EQ(Vendor(4), EncodeRecord(want));
    }
}

// A field the clerk typed over was decided from what the screen showed: where another workstation
// changed that very field since the look-up, the save is refused with nothing written and the field
// named. A commodity row is one field, its commodity and its rate together: one clerk's commodity
// beside another's rate is a rate nobody gave that commodity. The screen then shows the named field
// as stored, the focus in it, and keeps what else the clerk typed (the address): saved as it stands,
// the address is written and the field kept as stored; typed over again, it is written as typed.
TEST_F(VendorScreen, AFieldTypedOverOneChangedSinceTheLookUpIsNamedAndShownAsStored) {
    struct Case {
        const char* typed;   // script lines typing over fields after the look-up
        void (*change)(VendorRecord&);  // the other workstation's save
        const char* named;   // as the refusal names it
        const char* focus;
        const char* shown;   // expect lines: the named field as stored
        void (*typed_saved)(VendorRecord&);  // what the typed lines store
    };
    const Case cases[] = {
        {"type txtYtdp 7.00\n", [](VendorRecord& v) { v.YtdPaid += 5000; }, "YTD paid", "txtYtdp",
         "expect txtYtdp \" 49.95\"\n", [](VendorRecord& v) { v.YtdPaid = 700; }},
        // The focus goes into the name field without a look-up, which would bring back the address.
        {"type txtName \"ACME FEEDS\"\n", [](VendorRecord& v) { v.VendorName = PadTo("ACME GRAIN & FEED", 32); },
         "Vendor Name", "txtName", "expect txtName \"ACME GRAIN & FEED\"\n",
         [](VendorRecord& v) { v.VendorName = PadTo("ACME FEEDS", 32); }},
        // Row 2 is HAY at 0.5: MILO typed over HAY here, its rate raised to 0.75 there.
        {"type txtCom2 MILO\n",
         [](VendorRecord& v) { v.CheckoffRates.replace(4, 4, CheckoffRatesText({0.75f, 0, 0, 0, 0}), 0, 4); },
         "the Commodity ID and Checkoff/unit of row 2", "txtCom2", "expect txtCom2 \"HAY \"\nexpect txtChk2 \" 0.7500\"\n",
         [](VendorRecord& v) { v.CommodityNumbers[1] = '\x02'; }},
        // The rate raised here, the commodity changed there.
        {"type txtChk2 0.6\n", [](VendorRecord& v) { v.CommodityNumbers[1] = '\x01'; },
         "the Commodity ID and Checkoff/unit of row 2", "txtCom2", "expect txtCom2 CORN\nexpect txtChk2 \" 0.5000\"\n",
         [](VendorRecord& v) { v.CheckoffRates.replace(4, 4, CheckoffRatesText({0.6f, 0, 0, 0, 0}), 0, 4); }},
        // A row the clerk left whose commodity was cleared there shows none, as stored.
        {"type txtYtdp 7.00\n",
         [](VendorRecord& v) {
             v.YtdPaid += 5000;
             v.CommodityNumbers[0] = '\0';
         },
         "YTD paid", "txtYtdp", "expect txtYtdp \" 49.95\"\nexpect txtCom1 \"\"\nexpect txtChk1 \" 0.0100\"\n",
         [](VendorRecord& v) { v.YtdPaid = 700; }},
        // Two fields typed over and both changed there: both named.
        {"type txtYtdp 7.00\ntype txtOut 12.00\n",
         [](VendorRecord& v) {
             v.YtdPaid += 5000;
             v.Outstanding -= 5000;
         },
         "YTD paid and Outstanding balance", "txtYtdp", "expect txtYtdp \" 49.95\"\nexpect txtOut \" 9999949.99\"\n",
         [](VendorRecord& v) {
             v.YtdPaid = 700;
             v.Outstanding = 1200;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        yard.PutVendorAt(1, acme);
        NewRun();
        // The focus is in the name field after the look-up: a click into it would look up again.
        RunText(std::string("type txtId ACME\nkey Enter\nexpect txtYtdb \" 1234.56\"\n") + c.typed);
        VendorRecord now = acme;
        c.change(now);
        yard.PutVendorAt(1, now);
        const std::string index = Index();
        RunText("type txtAdres \"200 ELM ST\"\n" + SavedRefusedFor("ACME", c.named) + "expect-focus " + c.focus +
                "\nexpect txtId ACME\nexpect txtAdres \"200 ELM ST\"\n" + c.shown);
        EXPECT_EQ(Vendor(1), EncodeRecord(now));
        EXPECT_EQ(Index(), index);
        // Saved as it stands: the address written, the named field kept as stored.
        RunText("click cmdSave\nexpect txtId \"\"\n");
        now.VendorAddress = PadTo("200 ELM ST", 32);
        EXPECT_EQ(Vendor(1), EncodeRecord(now));
        // Looked up again and typed over again: written as typed.
        RunText(std::string("type txtId ACME\nkey Enter\nexpect txtAdres \"200 ELM ST\"\n") + c.typed +
                "click cmdSave\nexpect txtId \"\"\n");
        c.typed_saved(now);
        EXPECT_EQ(Vendor(1), EncodeRecord(now));
    }
}

// A save refused for a field changed elsewhere keeps the clerk's other changes on the screen: the
// field answered and saved, everything is written once, with nothing typed again. The name field
// reached again (the clerk's answer) looks nothing up; an ID typed anew does, as ever.
TEST_F(VendorScreen, ARefusedSavesOtherChangesAreSavedOnceTheNamedFieldIsAnswered) {
    RunText("type txtId ACME\nkey Enter\ntype txtName \"ACME FEEDS\"\ntype txtAdres \"200 ELM ST\"\n"
            "type txtCsz \"GARDEN CITY KS\"\n");
    VendorRecord now = acme;
    now.VendorName = PadTo("ACME GRAIN & FEED", 32);
    now.Outstanding -= 5000;  // a payment meanwhile: a field the clerk left
    yard.PutVendorAt(1, now);
    RunText("answer OK\nclick cmdSave\nexpect-msg \"COMMODITY VENDORS\"\nexpect-focus txtName\n"
            "expect txtOut \" 9999949.99\"\n"
            "focus txtCsz\nfocus txtName\nexpect txtAdres \"200 ELM ST\"\nexpect txtCsz \"GARDEN CITY KS\"\n"
            "type txtName \"ACME FEEDS\"\nclick cmdSave\nexpect txtId \"\"\n");
    VendorRecord want = now;
    want.VendorName = PadTo("ACME FEEDS", 32);
    want.VendorAddress = PadTo("200 ELM ST", 32);
    want.VendorCityStateZip = PadTo("GARDEN CITY KS", 32);
    EXPECT_EQ(Vendor(1), EncodeRecord(want));

    // Refused again, then another ID typed: that one is looked up.
    RunText("type txtId ACME\nkey Enter\ntype txtName \"ACME ONE\"\n");
    now = want;
    now.VendorName = PadTo("ACME TWO", 32);
    yard.PutVendorAt(1, now);
    RunText("answer OK\nclick cmdSave\nexpect-msg \"COMMODITY VENDORS\"\nexpect txtName \"ACME TWO\"\n"
            "type txtId BOB\nkey Enter\nexpect txtName \"BOB'S FEED\"\n");
}

// CARL looked up after BOB shows BOB's MILO in the rows CARL has none in, beside a rate of 0: a
// rate typed in row 3 is MILO's, the row taken as one field, MILO typed over again or not. A save
// refused for another field the clerk changed, which another program changed too (a second vendor
// screen, a payment, a ticket), names that field alone and shows it as stored; row 3 stays as the
// clerk saw it at the Save, MILO included, while row 4, left, shows what is stored (no commodity).
// The named field typed again, the next Save stores row 3 as MILO at 0.02: never a rate for no
// commodity, nor a row nobody made.
TEST_F(VendorScreen, ARefusedSaveKeepsACommodityRowTheClerkChangedAsTheClerkSawIt) {
    struct Case {
        const char* what;
        const char* typed;  // script lines after the look-up of CARL: a field and row 3
        std::function<void()> change;  // the other program, between the look-up and the Save
        const char* named;  // as the refusal names it
        const char* focus;
        const char* shown;  // expect lines: the fields as stored on the refused screen
        const char* again;  // the named field typed again
        void (*typed_saved)(VendorRecord&);  // what `typed` stores besides row 3
    };
    const Case cases[] = {
        {"the name, by a second vendor screen", "type txtName \"CARL & SONS\"\ntype txtChk3 0.02\n",
         [&] {
             FedScreen other;
             ASSERT_TRUE(other.Start("vendormaint", folder()));
             other.Type("type txtId CARL\nkey Enter\nexpect txtName CARL\ntype txtName \"CARL BROS\"\n"
                        "click cmdSave\nexpect txtId \"\"\n");
             int status = 0;
             const std::string shown = other.Finish(status);
             EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
             EXPECT_EQ(RawText(Vendor(4), 9, 32), PadTo("CARL BROS", 32));
         },
         "Vendor Name", "txtName", "expect txtName \"CARL BROS\"\n", "type txtName \"CARL & SONS\"\n",
         [](VendorRecord& v) { v.VendorName = PadTo("CARL & SONS", 32); }},
        {"Outstanding balance, by a payment of 50.00", "type txtOut 12.00\ntype txtChk3 0.02\n",
         [&] {
             VendorRecord v = DecodeRecord<VendorRecord>(Vendor(4));
             v.YtdPaid += 5000;
             v.PtdPaid += 5000;
             v.Outstanding -= 5000;
             yard.PutVendorAt(4, v);
         },
         "Outstanding balance", "txtOut", "expect txtOut -50.00\nexpect txtYtdp \" 50.00\"\n",
         "type txtOut 12.00\n", [](VendorRecord& v) { v.Outstanding = 1200; }},
        {"YTD business, by a ticket of 139.56, MILO typed over MILO",
         "type txtYtdb 500.00\ntype txtCom3 MILO\ntype txtChk3 0.02\n",
         [&] {
             VendorRecord v = DecodeRecord<VendorRecord>(Vendor(4));
             v.YtdAmount += 13956;
             v.PtdAmount += 13956;
             v.Outstanding += 13956;
             yard.PutVendorAt(4, v);
         },
         "YTD business", "txtYtdb", "expect txtYtdb \" 139.56\"\nexpect txtOut \" 139.56\"\n", "type txtYtdb 500.00\n",
         [](VendorRecord& v) { v.YtdAmount = 50000; }},
    };
    const std::string carl = Vendor(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        yard.PutVendorAt(4, DecodeRecord<VendorRecord>(carl));
        NewRun();
        RunText(std::string("type txtId BOB\nkey Enter\ntype txtId CARL\nkey Enter\nexpect txtCom3 MILO\n"
                            "expect txtChk3 \" 0.0000\"\nexpect txtCom4 MILO\n") +
                c.typed);
        c.change();
        VendorRecord now = DecodeRecord<VendorRecord>(Vendor(4));
        const std::string index = Index();
        RunText(SavedRefusedFor("CARL", c.named) + "expect-focus " + c.focus + "\nexpect txtId CARL\n" + c.shown +
                "expect txtCom3 MILO\nexpect txtChk3 0.02\nexpect txtCom4 \"\"\nexpect txtChk4 \" 0.0000\"\n");
        EXPECT_EQ(Vendor(4), EncodeRecord(now));
        EXPECT_EQ(Index(), index);
        RunText(std::string(c.again) + "click cmdSave\nexpect txtId \"\"\n");
        c.typed_saved(now);
        now.CommodityNumbers[2] = '\x02';
        now.CheckoffRates.replace(8, 4, CheckoffRatesText({0.02f, 0, 0, 0, 0}), 0, 4);
        EXPECT_EQ(Vendor(4), EncodeRecord(now));
    }
}

TEST_F(VendorScreen, CommoditiesAreCheckedAsTypedAndShownByTheirNumbers) {
    const std::string vendors = Vendors();
    RunScript("commodities");
    EXPECT_EQ(Vendors(), vendors);
}

TEST_F(VendorScreen, TheFieldWalk) {
    const std::string vendors = Vendors();
    const std::string index = Index();
    RunScript("walk");
    EXPECT_EQ(Vendors(), vendors);
    EXPECT_EQ(Index(), index);
}

TEST_F(VendorScreen, AnAmountBeyondTheLongRangeKeepsItsOldValueOrEndsTheProgram) {
    RunScript("overflow_continue");
    VendorRecord want = acme;
    want.YtdPaid = 100;  // YtdAmount stays as the look-up read it
    EXPECT_EQ(Vendor(1), EncodeRecord(want));

    NewRun();
    const std::string vendors = Vendors();
    RunScript("overflow_end");
    EXPECT_EQ(Vendors(), vendors);
}

TEST_F(VendorScreen, AFullIndexRefusesANewVendor) {
    WriteNumberedIndex(folder(), 32700);
    const std::string index = Index();
    const std::string vendors = Vendors();
    RunScript("no_room");
    EXPECT_EQ(Index(), index);
    EXPECT_EQ(Vendors(), vendors);
}

TEST_F(VendorScreen, CommodityNumbersBeyondOneByteAreRefused) {
    for (int n = 4; n <= 260; ++n) {
        std::string id = std::to_string(n);
        yard.PutCommodityAt(n, MakeCommodity("C" + std::string(3 - id.size(), '0') + id, "MORE"));
    }
    RunScript("commodity_256");
    EXPECT_EQ(RawText(Vendor(1), 125, 5), std::string("\0\xff\xff\0\0", 5));
}

TEST_F(VendorScreen, ThePickListFillsTheIdAndTheLookUpLoadsTheVendor) {
    const std::string vendors = Vendors();
    RunScript("pick");
    EXPECT_FALSE(run->program.popVEND4.IsLoaded());
    EXPECT_EQ(Vendors(), vendors);
}

TEST_F(VendorScreen, ExitEndsTheProgram) {
    RunScript("exit");
    EXPECT_TRUE(run->app.Finished());
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(VendorScreen, StartUpNeedsAConvertedContractIndex) {
    struct Case {
        uintmax_t bytes;
        bool starts;
    } cases[] = {{60 * 256, true}, {59 * 256 + 128, true}, {59 * 256 + 127, false}, {59 * 256, false}};
    for (const Case& c : cases) {
        std::filesystem::resize_file(folder() + "CONTLIST.DAT", c.bytes);
        Run& fresh = NewRun();
        if (!c.starts) fresh.driver.Answer(mb::OK);
        try {
            fresh.program.Start();
        } catch (const ProgramEnded&) {
            ADD_FAILURE() << c.bytes << ": the start-up ended the program at once";
        }
        EXPECT_EQ(fresh.program.frmCvene.IsLoaded(), c.starts) << c.bytes;
        EXPECT_EQ(fresh.app.Finished(), !c.starts) << c.bytes;
        if (!c.starts) {
            ASSERT_EQ(fresh.driver.Boxes().size(), 1u);
            EXPECT_EQ(fresh.driver.Boxes()[0].prompt, "Err....Conversion needs to be done !!");
            EXPECT_EQ(fresh.driver.Boxes()[0].title, "COMMODITY CONTRACT CONVERSION");
            EXPECT_EQ(fresh.driver.Boxes()[0].style, 272);
        } else {
            EXPECT_EQ(fresh.program.records.CommodityKeyList, "CORN:MILO:HAY :    :") << c.bytes;
        }
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

}  // namespace
}  // namespace corvane::testing

namespace corvane::testing {
namespace {

// An index entry past the end of VENDOR.DAT or at a record of another ID is refused with the
// repair named, and nothing is loaded or written.
TEST_F(VendorScreen, ADamagedIndexEntryIsRefusedWithItsRepair) {
    for (const char* damage : {"past the end", "another vendor's record"}) {
        SCOPED_TRACE(damage);
        const bool past_end = std::string(damage) == "past the end";
        WriteIndex(folder(), past_end ? std::vector<std::string>{"ACME", "BOB", "", "CARL", "DAVE", "", "", "", "ZED"}
                                      : std::vector<std::string>{"ACME", "ZED", "", "CARL", "DAVE"});
        FindVendorRecord(folder(), "ACME");  // the look-up first completes the index's last block
        const std::string vendors = Vendors();
        const std::string index = Index();
        NewRun();
        RunText("type txtId ZED\nanswer OK\nkey Enter\n"
                "expect-msg \"Err....The vendor index VENDLIST.DAT does not match VENDOR.DAT....Type QUAFMIX to "
                "rebuild the index, then ZIRGOPAW to repair the vendor file !!\"\n"
                "expect-focus txtId\nexpect txtId \"\"\n");
        EXPECT_EQ(Vendors(), vendors);
        EXPECT_EQ(Index(), index);
    }
}

}  // namespace
}  // namespace corvane::testing
