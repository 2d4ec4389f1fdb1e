// Two clerks edit the demo yard's Krueger elevator on two vendor screens at once, both having
// looked it up before either saves: A saves first, then B. A save writes the fields its clerk
// changed and keeps the others as the file holds them, so where the two changed different fields
// both are kept. A commodity row (its commodity and its check-off rate) is one field. Where B
// changed a field A changed too, B's save is refused with nothing written and the field named; B's
// screen shows it as A saved it and keeps what else B typed, and B's next Save writes that, with
// nothing typed again. Both are the real programs, fed their lines one at a time and put in order
// by what each is doing (reading its next line).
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
const char kAddress[] = "type txtAdres \"1200 RAILROAD AVE\"\n";

// B's Save refused for the fields named: nothing written, the clerk told which.
std::string Refused(const std::string& named) {
    return "answer OK\nclick cmdSave\n"
           "expect-msg \"Err....Vendor KRUEG004 was not saved: another program changed " +
           named +
           " since it was looked up....Nothing was written. The screen shows what is on file there now and keeps your "
           "other changes: type again what you want there, then Save !!\"\n"
           "expect txtId KRUEG004\n";
}

struct Edits {
    const char* name;
    const char* a;  // A's edits, after the look-up (the focus in the name field)
    const char* b;  // B's
    const char* named;   // what B's refusal names; none: B's save goes through
    const char* b_kept;  // B's screen after its refusal, before B saves again as it stands
    void (*want)(VendorRecord&);  // the vendor as it was, made what both saves leave
};
void PrintTo(const Edits& e, std::ostream* out) { *out << e.name; }

void NameAndRate(VendorRecord& v) {
    v.VendorName = Padded("KRUEGER ELEVATOR CO", 32);
    v.CheckoffRates.replace(4, 4, MKS(0.02f));
}
void Address(VendorRecord& v) { v.VendorAddress = Padded("1200 RAILROAD AVE", 32); }

const Edits kEdits[] = {
    {"DifferentFields", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n", kAddress, nullptr, "",
     [](VendorRecord& v) {
         NameAndRate(v);
         Address(v);
     }},
    {"TheSameName", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n",
     "type txtName \"KRUEGER GRAIN\"\ntype txtAdres \"1200 RAILROAD AVE\"\n", "Vendor Name",
     "expect-focus txtName\nexpect txtName \"KRUEGER ELEVATOR CO\"\nexpect txtAdres \"1200 RAILROAD AVE\"\n",
     [](VendorRecord& v) {
         NameAndRate(v);
         Address(v);
     }},
    {"TheSameRate", "type txtName \"KRUEGER ELEVATOR CO\"\ntype txtChk2 0.02\n",
     "type txtAdres \"1200 RAILROAD AVE\"\ntype txtChk2 0.025\n", "the Commodity ID and Checkoff/unit of row 2",
     "expect txtAdres \"1200 RAILROAD AVE\"\nexpect txtChk2 \" 0.0200\"\n",
     [](VendorRecord& v) {
         NameAndRate(v);
         Address(v);
     }},
    // Row 2 is MILO at 0.015: A raises its rate, B types SBM over MILO. SBM never gets MILO's new
    // rate; B's screen shows MILO at A's rate.
    {"OneRow", "type txtChk2 0.03\n", "type txtCom2 SBM\ntype txtAdres \"1200 RAILROAD AVE\"\n",
     "the Commodity ID and Checkoff/unit of row 2",
     "expect-focus txtCom2\nexpect txtCom2 MILO\nexpect txtChk2 \" 0.0300\"\nexpect txtAdres \"1200 RAILROAD AVE\"\n",
     [](VendorRecord& v) {
         v.CheckoffRates.replace(4, 4, MKS(0.03f));
         Address(v);
     }},
    // B changes the address and the Outstanding, A (as a payment would) the Outstanding: B's
    // address is saved once B has seen the Outstanding as it stands.
    {"TwoFieldsOneChangedElsewhere", "type txtOut 100.00\n", "type txtAdres \"1200 RAILROAD AVE\"\ntype txtOut 250.00\n",
     "Outstanding balance", "expect-focus txtOut\nexpect txtOut \" 100.00\"\nexpect txtAdres \"1200 RAILROAD AVE\"\n",
     [](VendorRecord& v) {
         v.Outstanding = 10000;
         Address(v);
     }},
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
    if (e.named) {
        b.Type(Refused(e.named) + e.b_kept);
        ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();
        EXPECT_STATE(WithoutJournals(Data(site.yard())), after_a);
    }
    b.Type(kSaved);
    ASSERT_TRUE(b.process.ReadsItsInput()) << b.Output();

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
