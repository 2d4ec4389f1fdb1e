#include "common/records/record_chain.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace corvane {

ChainWalk WalkChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit) {
    ChainWalk walk;
    // The records of this walk: most chains are short, and a few numbers in a small vector
    // cost less than a hash set per walk; a long chain moves them into a set.
    constexpr size_t kShortChain = 32;
    std::array<int32_t, kShortChain> recent;
    size_t held = 0;
    std::unordered_set<int32_t> many;
    auto seen_before = [&](int32_t n) {
        if (held < kShortChain) {
            if (std::find(recent.begin(), recent.begin() + held, n) != recent.begin() + held) return true;
            recent[held++] = n;
            if (held == kShortChain) many.insert(recent.begin(), recent.end());
            return false;
        }
        return !many.insert(n).second;
    };
    int32_t node = head;
    for (;;) {
        if (node < 1) {
            walk.stop = ChainStop::End;
            break;
        }
        if (node > count) {
            walk.stop = ChainStop::PastEnd;
            break;
        }
        if (walk.steps >= limit) {
            walk.stop = ChainStop::Limit;
            break;
        }
        if (seen_before(node)) {
            walk.stop = ChainStop::Loop;
            break;
        }
        ++walk.steps;
        walk.last = node;
        int32_t next = 0;
        if (visit(node, next)) {
            walk.stop = ChainStop::Found;
            break;
        }
        node = next;
    }
    return walk;
}

int32_t FindInChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit) {
    ChainWalk walk = WalkChain(head, count, limit, visit);
    return walk.stop == ChainStop::Found ? walk.last : 0;
}

}  // namespace corvane
