// The vendor screen and its deletion, driven by the scenario scripts in scenarios/, with the
// bytes of VENDOR.DAT and VENDLIST.DAT checked after each.
#include <filesystem>

#include "vendor_screen_fixture.h"

namespace corvane::testing {
namespace {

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
}

// A field the clerk typed over was decided from what the screen showed: where another workstation
// changed that very field since the look-up, the save is refused with nothing written, the screen
// keeps what was typed, and Enter in the ID field looks the vendor up again as it now stands.
TEST_F(VendorScreen, AFieldTypedOverOneChangedSinceTheLookUpRefusesTheSave) {
    struct Case {
        const char* field;
        const char* typed;
        void (*change)(VendorRecord&);
        const char* shown_again;  // the field looked up again after the refusal
        const char* saved;        // and once the typed text is saved over it
    };
    const Case cases[] = {
        {"txtYtdp", "7.00", [](VendorRecord& v) { v.YtdPaid += 5000; }, " 49.95", " 7.00"},
        {"txtName", "ACME FEEDS", [](VendorRecord& v) { v.VendorName = PadTo("ACME GRAIN & FEED", 32); },
         "ACME GRAIN & FEED", "ACME FEEDS"},
        {"txtChk2", "0.6",
         [](VendorRecord& v) { v.CheckoffRates.replace(4, 4, CheckoffRatesText({0.75f, 0, 0, 0, 0}), 0, 4); },
         " 0.7500", " 0.6000"},
        {"txtCom3", "MILO", [](VendorRecord& v) { v.CommodityNumbers[2] = '\x01'; }, "CORN", "MILO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string field = c.field;
        const std::string type = "type " + field + " \"" + c.typed + "\"\n";
        yard.PutVendorAt(1, acme);
        NewRun();
        // The focus is in the name field after the look-up: a click into it would look up again.
        RunText("type txtId ACME\nkey Enter\nexpect txtYtdb \" 1234.56\"\n" + type);
        VendorRecord now = acme;
        c.change(now);
        yard.PutVendorAt(1, now);
        const std::string index = Index();
        RunText("type txtAdres \"200 ELM ST\"\nanswer OK\nclick cmdSave\n"
                "expect-msg \"Err....Vendor ACME was not saved: the vendor file has changed since it was looked "
                "up....Nothing was written. Look the vendor up again !!\"\n"
                "expect-focus txtId\nexpect txtId ACME\nexpect txtAdres \"200 ELM ST\"\nexpect " + field + " \"" +
                c.typed + "\"\n");
        EXPECT_EQ(Vendor(1), EncodeRecord(now));
        EXPECT_EQ(Index(), index);
        // Saved again as it stands: the same refusal. Looked up again, the field shows what the
        // file holds, and what is typed over it now is saved.
        RunText("answer OK\nclick cmdSave\nexpect-msg \"COMMODITY VENDORS\"\nexpect-focus txtId\n");
        EXPECT_EQ(Vendor(1), EncodeRecord(now));
        RunText("key Enter\nexpect " + field + " \"" + c.shown_again + "\"\n" +
                type +
                "click cmdSave\nexpect txtId \"\"\n"
                "type txtId ACME\nkey Enter\nexpect " + field + " \"" + c.saved + "\"\nexpect txtAdres \"100 MAIN ST\"\n");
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
