/*
 * Checks the ticket index, the next-ticket counter and the ticket record. Each 256-byte
 * TICKLIST.DAT record holds 28 slots of an 8-character number and ':', so slot n of record r is
 * (r-1)*28+n. FindTicketSlot works through in-and-out arguments. Mode 0 finds the number. Mode 1
 * with flag 0 writes it into the first free slot and hands it back in newKey. Mode 1 with flag 1
 * writes newKey over the slot found. The NXTICK.DAT counter and the 164-byte TICKET.DAT layout are
 * checked byte by byte.
 */
#include "common/commodity/ticket_files.h"

#include <filesystem>
#include <limits>

#include "common/yard_fixture.h"
#include "platform/runtime/runtime_error.h"

namespace corvane {
namespace {

class TicketFiles : public YardTest {
protected:
    TicketFiles() { yard.PrepareIndexes(); }

    // FindTicketSlot with its in-and-out arguments gathered.
    struct Call {
        // -1 shows a call that never set the slot.
        int slot = -1;
        std::string ticketNo;
        int mode = 0;
        std::string newKey;
    };
    // Gathers the four in-and-out arguments into one Call, so each case can read all of them back
    // after the call.
    Call Find(const std::string& number, int mode = 0, int flag = 0, const std::string& newKey = "") {
        Call c;
        c.ticketNo = number;
        c.mode = mode;
        c.newKey = newKey;
        FindTicketSlot(folder(), c.slot, c.ticketNo, c.mode, flag, c.newKey);
        return c;
    }
    std::string Index(int record) { return Raw("TICKLIST.DAT", 256, record); }
};

TEST_F(TicketFiles, FindGivesTheSlotNumber) {
    // Slot 61 is (3-1)*28 + 5.
    yard.PutTicketAt(61, MakeTicket("4711"));  // slot 5 of record 3
    yard.PutTicketAt(70, MakeTicket("12345678"));
    struct Case {
        const char* number;
        int slot;
    } cases[] = {
        {"4711", 61},
        {"123456789", 70},  // cut to 8
        {"471", 0},
        {"", 1},            // an empty number finds the first free slot
    };
    for (const Case& c : cases) {
        Call call = Find(c.number);
        EXPECT_EQ(call.slot, c.slot) << c.number;
        // A find leaves the number and the mode as they were passed.
        EXPECT_EQ(call.ticketNo, c.number);
        EXPECT_EQ(call.mode, 0);
    }
}

TEST_F(TicketFiles, AddWritesTheNumberIntoTheFirstFreeSlot) {
    // 56 tickets fill records 1 and 2, so the add lands on slot 57, the first slot of record 3.
    // The index keeps 8 characters, while newKey gets the number in full and ticketNo comes back
    // empty.
    for (int s = 1; s <= 56; ++s) yard.PutTicketAt(s, MakeTicket(std::to_string(s)));
    Call call = Find("123456789", 1, 0);
    EXPECT_EQ(call.slot, 57);
    EXPECT_EQ(call.mode, 0);
    EXPECT_EQ(call.ticketNo, "");
    EXPECT_EQ(call.newKey, "123456789");
    EXPECT_EQ(Index(3).substr(0, 18), "12345678:        :");
    EXPECT_EQ(Find("12345678").slot, 57);

    // A short number comes back in newKey padded with blanks to 9 characters, and it takes the
    // next free slot, 58.
    call = Find("2500", 1, 0);
    EXPECT_EQ(call.newKey, "2500     ");
    EXPECT_EQ(call.slot, 58);
}

TEST_F(TicketFiles, ReplaceFreesOrRenumbersASlot) {
    yard.PutTicketAt(3, MakeTicket("1234"));
    // With flag 1, the found slot is rewritten with newKey. An empty newKey frees slot 3, so
    // ticket 1234 is no longer found.
    Call call = Find("1234", 1, 1, "");
    EXPECT_EQ(call.slot, 3);
    EXPECT_EQ(call.mode, 0);
    EXPECT_EQ(Find("1234").slot, 0);
    EXPECT_EQ(Find("").slot, 1);

    yard.PutTicketAt(4, MakeTicket("77"));
    call = Find("77", 1, 1, "7700");
    EXPECT_EQ(call.slot, 4);
    // Slot 4 starts at offset 27 (3 × 9) in record 1 and now holds 7700 padded to 8 characters.
    EXPECT_EQ(Index(1).substr(27, 9), "7700    :");
}

TEST_F(TicketFiles, AddFindsNoRoomInAFullOrUnpreparedIndex) {
    // With every slot taken, the add gives slot 0 and leaves mode at 1, while a number in the last
    // slot is still found.
    for (int s = 1; s <= kTicketSlots; ++s) yard.PutTicketAt(s, MakeTicket(std::to_string(s)));
    Call call = Find("99999", 1, 0);
    EXPECT_EQ(call.slot, 0);
    EXPECT_EQ(call.mode, 1);
    EXPECT_EQ(Find("14000").slot, 14000);

    TempFolder bare;
    // Writing only record 500 leaves the earlier records as NULs, which hold no blank slot, so the
    // add finds no room.
    YardBuilder(bare.path()).WriteRecordBytes("TICKLIST.DAT", 256, 500, std::string(256, '\0'));
    Call none;
    none.ticketNo = "5";
    none.mode = 1;
    FindTicketSlot(bare.path(), none.slot, none.ticketNo, none.mode, 0, none.newKey);
    EXPECT_EQ(none.slot, 0);
    EXPECT_EQ(none.mode, 1);
}

// A ticket deleted by another program blanks only its slot and leaves its TICKET.DAT record as
// it was: that free slot is taken by both ways of adding, whatever the record still holds, and
// the index routines leave TICKET.DAT alone (the save writes the new ticket over the record). A
// free slot past the end of TICKET.DAT is taken too.
TEST_F(TicketFiles, AFreeSlotIsTakenWhateverItsTicketRecordStillHolds) {
    yard.PutTicketAt(1, MakeTicket("1000"));
    yard.PutTicketAt(2, MakeTicket("1001"));
    std::string index = Index(1);
    // Slot 1 is blanked in the index only; each case below sets what TICKET.DAT record 1 holds.
    index.replace(0, 8, std::string(8, ' '));  // slot 1 blanked, record 1 as it was
    const std::string stored = Raw("TICKET.DAT", 164, 1);

    struct Case {
        const char* name;
        std::string record_1;  // what TICKET.DAT record 1 holds
    } cases[] = {
        {"a ticket deleted elsewhere", stored},
        {"a blanked ticket", std::string(164, ' ')},
        {"a never written record", std::string(164, '\0')},
        {"blanks and NULs in the number", std::string("  \0\0    ", 8) + std::string(156, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index is rewritten before each way of adding, so both start with slot 1 free.
        yard.WriteRecordBytes("TICKLIST.DAT", 256, 1, index);
        yard.WriteRecordBytes("TICKET.DAT", 164, 1, c.record_1);
        const EnteredSlot entered = EnterTicket(folder(), "2000");
        EXPECT_EQ(entered.entry, SlotEntry::Entered);
        EXPECT_EQ(entered.slot, 1);
        EXPECT_EQ(Index(1).substr(0, 18), "2000    :1001    :");
        EXPECT_EQ(Find("2000").slot, 1);

        yard.WriteRecordBytes("TICKLIST.DAT", 256, 1, index);
        const Call add = Find("3000", 1, 0);
        EXPECT_EQ(add.slot, 1);
        EXPECT_EQ(add.mode, 0);
        EXPECT_EQ(Index(1).substr(0, 18), "3000    :1001    :");
        // Neither way of adding touches TICKET.DAT.
        EXPECT_EQ(Raw("TICKET.DAT", 164, 1), c.record_1);
    }
    // Past the end of TICKET.DAT.
    TempFolder other;
    YardBuilder fresh(other.path());
    fresh.PrepareIndexes();
    fresh.PutTicketAt(1, MakeTicket("1000"));
    // The fresh TICKET.DAT holds only record 1, so free slot 2 lies past its end and is still the
    // one taken.
    EXPECT_EQ(EnterTicket(other.path(), "3000").slot, 2);
}

TEST_F(TicketFiles, FindClosesEveryFileTheProgramHasOpen) {
    // A file opened here, outside the index, must also be closed by the find.
    RecordFile other(folder() + "SOMETHING.DAT", 10, Access::ReadWrite, Share::Shared);
    Find("1");
    EXPECT_FALSE(other.is_open());
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST_F(TicketFiles, CounterKeepsItsCarriedBytesAndIsSetToTheSavedNumberPlusOne) {
    // The counter occupies the first 4 bytes; the 124 'c' bytes after it must survive the bump.
    yard.WriteRecordBytes("NXTICK.DAT", 128, 1, std::string("\xe8\x03\0\0", 4) + std::string(124, 'c'));
    GetNextTicket(folder(), cur);
    EXPECT_EQ(cur.NextTicketRec.NextTicket, 1000);
    // Bump sets the counter to the saved number plus one and writes it back with the carried
    // bytes.
    cur.NextTicketRec.NextTicket = 2500;  // the ticket just saved
    BumpNextTicket(folder(), cur);
    EXPECT_EQ(cur.NextTicketRec.NextTicket, 2501);
    std::string b = Raw("NXTICK.DAT", 128, 1);
    EXPECT_EQ(RawLong(b, 1), 2501);
    EXPECT_EQ(RawText(b, 5, 124), std::string(124, 'c'));

    // At the int32 maximum, adding one raises err::Overflow before anything changes. Both cur and
    // the stored 2501 stay as they were.
    cur.NextTicketRec.NextTicket = std::numeric_limits<int32_t>::max();
    try {
        BumpNextTicket(folder(), cur);
        FAIL() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::Overflow);
    }
    EXPECT_EQ(cur.NextTicketRec.NextTicket, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(RawLong(Raw("NXTICK.DAT", 128, 1), 1), 2501);
}

TEST_F(TicketFiles, TicketRecordLayout) {
    cur.TicketSlot = 3;
    cur.CurTicket = MakeTicket("2500");
    cur.CurTicket.TicketDate = 2455638;
    cur.CurTicket.ContractId = "K-2011";
    cur.CurTicket.CommodityId = "CORN";
    cur.CurTicket.VendorId = "ACME";
    cur.CurTicket.ShipperId = "HAUL";
    cur.CurTicket.GrossWeight = 5000000;
    cur.CurTicket.TareWeight = 2000000;
    cur.CurTicket.NetWeight = 3000000;
    cur.CurTicket.MoistureLevel = 1650;
    cur.CurTicket.ShrunkWeightPay = 2950000;
    cur.CurTicket.ShrunkWeightInv = 2960000;
    cur.CurTicket.TestWeight = 5500;
    cur.CurTicket.ForeignMatter = 120;
    cur.CurTicket.CostPerUnit = 41000;
    cur.CurTicket.CommodityCost = 215982;
    cur.CurTicket.FreightCost = 15000;
    cur.CurTicket.InvoiceNo = "INV77";
    cur.CurTicket.InventoryNo = "CRN2";
    cur.CurTicket.ShipperPaid = 7;
    cur.CurTicket.ShipperCheckDate = 8;
    cur.CurTicket.ShipperCheckNo = "SCK";
    cur.CurTicket.AmountPaid = 9;
    cur.CurTicket.DatePaid = 2455700;
    cur.CurTicket.CheckNo = "1001";
    cur.CurTicket.CheckoffAmount = 300;
    cur.CurTicket.NetToSupplier = 215682;
    cur.CurTicket.VoucherNo = "V-0001";
    PutTicket(folder(), cur);

    // Writing slot 3 into an empty TICKET.DAT grows it to three 164-byte records.
    ASSERT_EQ(std::filesystem::file_size(folder() + "TICKET.DAT"), 3u * 164);
    std::string b = Raw("TICKET.DAT", 164, 3);
    EXPECT_EQ(RawText(b, 1, 8), "2500    ");
    EXPECT_EQ(RawLong(b, 9), 2455638);
    EXPECT_EQ(RawText(b, 13, 9), "K-2011   ");
    EXPECT_EQ(RawText(b, 22, 4), "CORN");
    EXPECT_EQ(RawText(b, 26, 8), "ACME    ");
    EXPECT_EQ(RawText(b, 34, 8), "HAUL    ");
    // Pairs of 1-based position and value for the 4-byte numbers. The gaps at 86 to 95, 104 to
    // 109, 118 to 123 and 132 to 144 hold the text fields checked below.
    const std::pair<size_t, int32_t> numbers[] = {
        {42, 5000000}, {46, 2000000}, {50, 3000000}, {54, 1650}, {58, 2950000}, {62, 2960000},
        {66, 5500},    {70, 120},     {74, 41000},   {78, 215982}, {82, 15000},  {96, 7},
        {100, 8},      {110, 9},      {114, 2455700}, {124, 300},  {128, 215682},
    };
    for (auto [pos, value] : numbers) EXPECT_EQ(RawLong(b, pos), value) << pos;
    EXPECT_EQ(RawText(b, 86, 6), "INV77 ");
    EXPECT_EQ(RawText(b, 92, 4), "CRN2");
    EXPECT_EQ(RawText(b, 104, 6), "SCK   ");
    EXPECT_EQ(RawText(b, 118, 6), "1001  ");
    EXPECT_EQ(RawText(b, 132, 13), "V-0001       ");
    // The last 20 bytes belong to no field set here and stay NULs in the new file.
    EXPECT_EQ(RawText(b, 145, 20), std::string(20, '\0'));

    cur.CurTicket = {};
    GetTicket(folder(), cur);
    // Reading back and encoding gives the same 164 bytes, so GetTicket and PutTicket agree on
    // every field.
    EXPECT_EQ(EncodeRecord(cur.CurTicket), b);
    cur.TicketSlot = 0;
    EXPECT_THROW(GetTicket(folder(), cur), RuntimeError);  // no trap of its own
}

}  // namespace
}  // namespace corvane
