#pragma once
// Record chains: singly linked lists of records inside one record file, linked by a Long record
// number with 0 as the end. A walk never fails on a bad link: it stops at a link below 1, a link
// beyond the file's record count, after its own step limit, or at a record it has already
// visited (a chain that loops back on itself is cut where it closes, so no record is visited
// twice).
#include <cstdint>
#include <functional>

namespace corvane {

// Why a walk stopped.
enum class ChainStop {
    End,       // a link of 0 or below: the chain's own end
    Found,     // the visitor asked to stop
    PastEnd,   // a link beyond the file's record count (a head beyond it: an empty chain)
    Limit,     // the walk's step limit was reached with the chain going on
    Loop,      // the next link names a record this walk has already visited
};

struct ChainWalk {
    ChainStop stop = ChainStop::End;
    int32_t last = 0;  // the last record visited; 0 when none was
    int steps = 0;     // how many records were visited
    // True when the walk did not reach the chain's end or a sought record: a link past the
    // file, the step limit or a loop cut it short.
    bool cut() const { return stop == ChainStop::PastEnd || stop == ChainStop::Limit || stop == ChainStop::Loop; }
};

// Walks from head over a file of `count` records. visit(node, next) works on the node, sets next
// to its link and returns true to stop the walk there (the record sought). At most `limit`
// nodes are visited.
ChainWalk WalkChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit);

// The node for which visit returned true, or 0 when the walk stopped without a match.
int32_t FindInChain(int32_t head, int64_t count, int limit,
                    const std::function<bool(int32_t node, int32_t& next)>& visit);

}  // namespace corvane
