#include "common/records/record_chain.h"

#include <unordered_set>

namespace corvane {

int32_t FindInChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit) {
    std::unordered_set<int32_t> visited;
    int32_t node = head;
    for (int steps = 0; node >= 1 && node <= count && steps < limit; ++steps) {
        if (!visited.insert(node).second) break;
        int32_t next = 0;
        if (visit(node, next)) return node;
        node = next;
    }
    return 0;
}

}  // namespace corvane
