// The chain walkers: FindInChain over links taken from the input, which must stop on any
// links (out of range, looping, longer than the limit) and visit only real records, once
// each; and the commodity activity posting, which walks the day and month chains of
// DLYPOINT.DAT / DYRATCOM.DAT and MONTHPNT.DAT / MONTHTRL.DAT written from the input.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/commodity/commodity_activity.h"
#include "common/records/record_chain.h"
#include "fuzz_input.h"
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
    int32_t found = corvane::FindInChain(head, count, limit, [&](int32_t node, int32_t& next) {
        if (node < 1 || node > count) std::abort();          // not a record of the file
        if (!seen.insert(node).second) std::abort();         // a node visited twice
        if (static_cast<int>(seen.size()) > limit) std::abort();
        next = links[node];
        return node == sought;
    });
    if (found != 0 && (found != sought || !seen.count(found))) std::abort();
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
        corvane::PostCommodityActivity(scratch.path(), quantity, cost, commodity, day, date);
    } catch (const corvane::ProgramEnded&) {
        // the error trap ended the program after its message
    } catch (const corvane::RuntimeError&) {
    }
    corvane::CloseAllFiles();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    corvane::fuzz::FuzzInput in(data, size);
    if (in.Number(1) % 2 == 0) {
        WalkLinks(in);
    } else {
        PostActivity(in);
    }
    return 0;
}
