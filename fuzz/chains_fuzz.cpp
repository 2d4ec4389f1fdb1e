// The chain walkers: WalkChain and FindInChain over links taken from the input, which must
// stop on any links (out of range, looping, longer than the limit), visit only real records,
// once each, and say truly why they stopped; a lot's charge chain walked over a file written
// from the input; and the commodity activity posting, which walks the day and month chains of
// DLYPOINT.DAT / DYRATCOM.DAT and MONTHPNT.DAT / MONTHTRL.DAT written from the input.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/commodity/commodity_activity.h"
#include "common/commodity/current_records.h"
#include "common/records/record_chain.h"
#include "common/records/record_io.h"
#include "fuzz_input.h"
#include "lots/lot_files.h"
#include "platform/files/record_file.h"
#include "platform/runtime/end_program.h"
#include "platform/runtime/runtime_error.h"

namespace {

void WalkLinks(corvane::fuzz::FuzzInput& in) {
    const int32_t head = static_cast<int32_t>(in.Number(4));
    const int64_t count = in.Number(2) % 2000;
    const int limit = static_cast<int>(in.Number(2) % 1000);
    const int32_t sought = static_cast<int32_t>(in.Number(2));
    std::vector<int32_t> links(static_cast<size_t>(count) + 1, 0);
    for (int64_t i = 1; i <= count; ++i) links[i] = static_cast<int32_t>(in.Number(4));
    std::set<int32_t> seen;
    int32_t last = 0;
    auto visit = [&](int32_t node, int32_t& next) {
        if (node < 1 || node > count) std::abort();          // not a record of the file
        if (!seen.insert(node).second) std::abort();         // a node visited twice
        if (static_cast<int>(seen.size()) > limit) std::abort();
        last = node;
        next = links[node];
        return node == sought;
    };
    corvane::ChainWalk walk = corvane::WalkChain(head, count, limit, visit);
    // The walk says truly why it stopped.
    if (walk.steps != static_cast<int>(seen.size()) || walk.last != last) std::abort();
    const int32_t next = last == 0 ? head : links[last];
    switch (walk.stop) {
        case corvane::ChainStop::Found: if (last != sought) std::abort(); break;
        case corvane::ChainStop::End: if (next > 0) std::abort(); break;
        case corvane::ChainStop::PastEnd: if (next <= count) std::abort(); break;
        case corvane::ChainStop::Loop: if (!seen.count(next)) std::abort(); break;
        case corvane::ChainStop::Limit: if (walk.steps != limit) std::abort(); break;
    }
    seen.clear();
    last = 0;
    int32_t found = corvane::FindInChain(head, count, limit, visit);
    if (found != 0 && found != sought) std::abort();
}

// A lot's fee chain in LOTFEE.DAT written from the input, walked as the period close walks
// it: the walk stops on any links and reads only records of the file.
void WalkFeeChain(corvane::fuzz::FuzzInput& in) {
    const auto& scratch = corvane::fuzz::Scratch();
    scratch.Clear();
    const int32_t head = static_cast<int32_t>(in.Number(2));
    const int limit = static_cast<int>(in.Number(2) % 1000);
    scratch.Write(corvane::kFeeChainFile.name, in.Rest());
    try {
        corvane::RecordFile fees(scratch.path() + corvane::kFeeChainFile.name, corvane::kFeeChainFile.length,
                                 corvane::Access::Read, corvane::Share::Shared);
        const int64_t count = fees.RecordCount();
        int steps = 0;
        corvane::ChainWalk walk = corvane::WalkRecords<corvane::LotFeeRecord>(
            fees, head, limit, [&](int32_t number, const corvane::LotFeeRecord&) {
                if (number < 1 || number > count || ++steps > limit) std::abort();
                return false;
            });
        if (walk.steps != steps || walk.stop == corvane::ChainStop::Found) std::abort();
    } catch (const corvane::RuntimeError&) {
    }
    corvane::CloseAllFiles();
}

void PostActivity(corvane::fuzz::FuzzInput& in) {
    const auto& scratch = corvane::fuzz::Scratch();
    scratch.Clear();
    const double quantity = static_cast<int32_t>(in.Number(4));
    const double cost = static_cast<int32_t>(in.Number(4)) / 100.0;
    const auto commodity = static_cast<int16_t>(in.Number(2));
    const auto day = static_cast<int16_t>(in.Number(2));
    const std::string date = in.Bytes(8);
    for (const char* name : {"DLYPOINT.DAT", "DYRATCOM.DAT", "MONTHPNT.DAT", "MONTHTRL.DAT", "COMMODS.DAT"}) {
        scratch.Write(name, in.Bytes(in.Number(2) % 4096));
    }
    try {
        corvane::CurrentRecords cur;
        corvane::PostCommodityActivity(scratch.path(), cur, quantity, cost, commodity, day, date);
    } catch (const corvane::ProgramEnded&) {
        // the error trap ended the program after its message
    } catch (const corvane::RuntimeError&) {
    }
    corvane::CloseAllFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvane::fuzz::FuzzInput in(data, size);
    switch (in.Number(1) % 3) {
        case 0: WalkLinks(in); break;
        case 1: PostActivity(in); break;
        case 2: WalkFeeChain(in); break;
    }
    return 0;
}
