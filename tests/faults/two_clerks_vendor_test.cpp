// Two clerks edit the demo yard's Krueger elevator on two vendor screens at once, both having
// looked it up before either saves: A saves first, then B. A save writes the fields its clerk
// changed and keeps the others as the file holds them, so where the two changed different fields
// both are kept; where B changed a field A changed too, B's save is refused with nothing written,
// and B's screen keeps what B typed. Both are the real programs, fed their lines one at a time and
// put in order by what each is doing (reading its next line).
#include <sys/wait.h>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "common/records/codecs.h"
#include "faults/commodity_records.h"
#include "faults/ledger_site.h"
#include "support/fed_screen.h"

namespace corvane::faults {
namespace {

const char kLookUp[] = "type txtId KRUEG004\nkey Enter\nexpect txtName \"KRUEGER ELEVATOR\"\n";
const char kSaved[] = "click cmdSave\nexpect txtId \"\"\n";
const char kRefused[] =
    "answer OK\nclick cmdSave\n"
    "expect-msg \"Err....Vendor KRUEG004 was not saved: the vendor file has changed since it was looked up....Nothing "
    "was written. Look the vendor up again !!\"\n"
    "expect-focus txtId\nexpect txtId KRUEG004\n";

struct Edits {
    const char* name;
    const char* a;  // A's edits, after the look-up (the focus in the name field)
    const char* b;  // B's
    bool b_saved;
    const char* b_kept;  // B's screen after its refusal
    void (*want)(VendorRecord&);  // the vendor as it was, made what both saves leave
};
void PrintTo(const Edits& e, std::ostream* out) { *out << e.name; }

void NameAndRate(VendorRecord& v) {
    v.VendorName = Padded("KRUEGER ELEVATOR CO", 32);
    v.CheckoffRates.replace(4, 4, MKS(0.02f));
}

const Edits kEdits[] = {
    {"DifferentFields", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n",
     "type txtAdres \"1200 RAILROAD AVE\"\n", true, "",
     [](VendorRecord& v) {
         NameAndRate(v);
         v.VendorAddress = Padded("1200 RAILROAD AVE", 32);
     }},
    {"TheSameName", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n",
     "type txtName \"KRUEGER GRAIN\"\ntype txtAdres \"1200 RAILROAD AVE\"\n", false,
     "expect txtName \"KRUEGER GRAIN\"\nexpect txtAdres \"1200 RAILROAD AVE\"\n", NameAndRate},
    {"TheSameRate", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n",
     "type txtAdres \"1200 RAILROAD AVE\"\ntype txtChk2 0.025\n", false,
     "expect txtAdres \"1200 RAILROAD AVE\"\nexpect txtChk2 0.025\n", NameAndRate},
};

class TwoVendorScreens : public ::testing::TestWithParam<Edits> {};

TEST_P(TwoVendorScreens, EachSaveWritesWhatItsClerkChanged) {
    const Edits& e = GetParam();
    const Yards yards;
    ASSERT_EQ(yards.error(), "");
    const Site site = yards.Fresh("two-vendor-screens");
    VendorRecord want = VendorOf(site.yard(), "KRUEG004");
    e.want(want);

    testing::FedScreen a, b;
    ASSERT_TRUE(a.Start("vendormaint", site.yard(), site.root + "clerk-a.out"));
    a.Type(std::string(kLookUp) + e.a);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();
    ASSERT_TRUE(b.Start("vendormaint", site.yard(), site.root + "clerk-b.out"));
    b.Type(std::string(kLookUp) + e.b);
    ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();

    a.Type(kSaved);
    ASSERT_TRUE(a.process.ReadsItsInput()) << a.Output();
    const FolderState after_a = WithoutJournals(Data(site.yard()));
    b.Type(e.b_saved ? std::string(kSaved) : std::string(kRefused) + e.b_kept);
    ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();
    if (!e.b_saved) {
        EXPECT_STATE(WithoutJournals(Data(site.yard())), after_a);
    }

    int status = 0;
    for (testing::FedScreen* screen : {&a, &b}) {
        const std::string shown = screen->Finish(status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
    }
    EXPECT_EQ(EncodeRecord(VendorOf(site.yard(), "KRUEG004")), EncodeRecord(want));
}

INSTANTIATE_TEST_SUITE_P(Faults, TwoVendorScreens, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<Edits>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvane::faults
