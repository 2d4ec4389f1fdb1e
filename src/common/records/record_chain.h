#pragma once
// Record chains: singly linked lists of records inside one record file, linked by a Long record
// number with 0 as the end. A walk never fails on a bad link: it stops at a link below 1, a link
// beyond the file's record count, after its own step limit, or at a record it has already
// visited (a chain that loops back on itself).
#include <cstdint>
#include <functional>

namespace corvane {

// Walks from head. visit(node, next) reads the node, sets next to its link and returns true when
// the node is the one sought. Returns that node, or 0 when the walk stopped without a match.
// At most `limit` nodes are visited.
int32_t FindInChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit);

}  // namespace corvane
