// How each record routine of the commodity side meets another program that holds its file:
// the exclusive opens refuse every holder, the readers that keep writers out let other readers
// in, and the plain reads meet no one. A refused guarded routine ends the program through the
// error trap; an unguarded one hands error 70 to its caller.
#include <functional>

#include "common/commodity/commodity_activity.h"
#include "common/yard_fixture.h"
#include "platform/files/other_program.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/msgbox.h"

namespace corvane {
namespace {

using testing::OtherProgram;

class CommoditySideSharing : public YardTest {
protected:
    CommoditySideSharing() {
        yard.StandardSettings();
        yard.AddCommodity(MakeCommodity("CORN", "CORN"));
        yard.AddContract(MakeContract("K1", "CORN", "V1"));
        yard.AddVendor(MakeVendor("V1", "VENDOR ONE"));
        yard.AddShipper(MakeShipper("S1", "SHIPPER ONE"));
        yard.AddTicket(MakeTicket("1001"));
        cur.CommodityNo = cur.ContractSlot = cur.VendorRecNo = cur.ShipperRecNo = cur.TicketSlot = 1;
        GetContract(folder(), cur);
        GetVendor(folder(), cur);
        GetShipper(folder(), cur);
        GetTicket(folder(), cur);
        GetNextTicket(folder(), cur);
        PostCommodityActivity(folder(), cur, 1, 1, 1, 8095, "03-17-11");
    }
};

struct Routine {
    const char* name;
    const char* file;
    int length;
    std::function<void(const std::string&, CurrentRecords&)> call;
    bool guarded;
    bool denies_read;
    bool denies_write;
    bool writes;
};

TEST_F(CommoditySideSharing, EachRoutineOpensItsFileWithItsSharingClause) {
    const Routine routines[] = {
        {"LoadCommodityList", "COMMODS.DAT", 176, LoadCommodityList, true, false, true, false},
        {"GetCommodity", "COMMODS.DAT", 176, GetCommodity, true, false, false, false},
        {"PutCommodity", "COMMODS.DAT", 176, PutCommodity, true, true, true, true},
        {"GetPriceLock", "COMLOCK.DAT", 128, GetPriceLock, true, false, false, false},
        {"PutPriceLock", "COMLOCK.DAT", 128, PutPriceLock, true, true, true, true},
        {"LoadDockageTables", "COMMDOCK.DAT", 256, LoadDockageTables, true, true, true, true},
        {"LoadContractList", "CONTRACT.DAT", 128, LoadContractList, true, false, true, false},
        {"FindContractSlot", "CONTLIST.DAT", 256,
         [](const std::string& f, CurrentRecords&) {
             int mode = 0, slot = 0;
             std::string key = "K1";
             FindContractSlot(f, mode, key, slot, 0);
         },
         true, true, true, true},
        {"GetContract", "CONTRACT.DAT", 128, GetContract, true, true, true, true},
        {"PutContract", "CONTRACT.DAT", 128, PutContract, true, true, true, true},
        {"GetVendor", "VENDOR.DAT", 157, GetVendor, true, true, true, true},
        {"PutVendor", "VENDOR.DAT", 157, PutVendor, true, true, true, true},
        {"FindVendorRecord", "VENDLIST.DAT", 900, [](const std::string& f, CurrentRecords&) { FindVendorRecord(f, "V1"); }, false,
         false, false, false},
        {"GetShipper", "SHIPPER.DAT", 132, GetShipper, false, true, true, true},
        {"PutShipper", "SHIPPER.DAT", 132, PutShipper, false, true, true, true},
        {"FindTicketSlot", "TICKLIST.DAT", 256,
         [](const std::string& f, CurrentRecords&) {
             int slot = 0, mode = 0;
             std::string number = "1001", key;
             FindTicketSlot(f, slot, number, mode, 0, key);
         },
         true, true, true, true},
        {"GetTicket", "TICKET.DAT", 164, GetTicket, false, true, true, true},
        {"PutTicket", "TICKET.DAT", 164, PutTicket, false, true, true, true},
        {"GetNextTicket", "NXTICK.DAT", 128, GetNextTicket, false, true, true, true},
        {"BumpNextTicket", "NXTICK.DAT", 128, BumpNextTicket, false, true, true, true},
        {"PostCommodityActivity", "DLYPOINT.DAT", 16,
         [](const std::string& f, CurrentRecords& records) { PostCommodityActivity(f, records, 100, 1, 1, 8095, "03-17-11"); }, true, false, true,
         true},
    };
    struct Holder {
        const char* name;
        Access access;
        Share share;
    } holders[] = {
        {"a reader", Access::Read, Share::Shared},
        {"a writer", Access::Write, Share::Shared},
        {"a reader keeping writers out", Access::Read, Share::LockWrite},
    };
    for (const Routine& r : routines) {
        for (const Holder& h : holders) {
            const bool refused = (h.access == Access::Read && r.denies_read) ||
                                 (h.access == Access::Write && r.denies_write) ||
                                 (h.share == Share::LockWrite && r.writes);
            const std::string what = std::string(r.name) + " while " + h.name + " holds " + r.file;
            OtherProgram other;
            ASSERT_EQ(other.Open(folder() + r.file, r.length, h.access, h.share), 0) << what;
            ScopedRecordingMessageBoxes boxes;
            if (refused && r.guarded) {
                boxes.Answer(mb::OK);
                EXPECT_THROW(r.call(folder(), cur), ProgramEnded) << what;
                ASSERT_EQ(boxes.shown().size(), 1u) << what;
                EXPECT_EQ(boxes.shown()[0].prompt, "Permission Denied. You Must Abort!.") << what;
            } else if (refused) {
                try {
                    r.call(folder(), cur);
                    ADD_FAILURE() << what << ": not refused";
                } catch (const RuntimeError& e) {
                    EXPECT_EQ(e.number(), err::PermissionDenied) << what;
                }
            } else {
                EXPECT_NO_THROW(r.call(folder(), cur)) << what;
                EXPECT_TRUE(boxes.shown().empty()) << what;
            }
            EXPECT_EQ(OpenFileCount(), 0) << what;
        }
    }
}

}  // namespace
}  // namespace corvane
