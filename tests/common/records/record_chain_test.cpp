/*
 * Tests WalkChain and FindInChain, which follow a chain of record numbers from a head. A callback
 * gives each node's next link, and the walk reports why it stopped: an end link, a link beyond the
 * record count, the step limit, a loop, or the node sought. Each case keeps its chain in a map,
 * and the callback logs every node it is handed.
 */
#include "common/records/record_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace corvane {
namespace {

// One table row: links, head, count and limit set up the walk; visited, stop and cut are what it
// must report.
struct WalkCase {
    const char* name;
    std::map<int32_t, int32_t> links;  // node -> next
    int32_t head;
    int64_t count;
    int limit;
    std::vector<int32_t> visited;
    ChainStop stop;
    bool cut;
};

// The nodes a walk visits and where and why it stops, over chains laid out as node -> link.
TEST(RecordChain, StopsAtTheEndABadLinkTheLimitOrALoop) {
    // A head or link above count stops as PastEnd before the callback sees it, a count of 0 admits
    // no record, and a chain exactly as long as the limit still ends as End.
    const std::vector<WalkCase> cases = {
        {"ends at a link of 0", {{3, 5}, {5, 1}, {1, 0}}, 3, 10, 100, {3, 5, 1}, ChainStop::End, false},
        {"ends at a negative link", {{2, -7}}, 2, 10, 100, {2}, ChainStop::End, false},
        {"an empty chain", {}, 0, 10, 100, {}, ChainStop::End, false},
        {"a head beyond the count is an empty chain", {{11, 0}}, 11, 10, 100, {}, ChainStop::PastEnd, true},
        {"a missing file has no records", {{1, 0}}, 1, 0, 100, {}, ChainStop::PastEnd, true},
        {"stops before a link beyond the count", {{4, 9}, {9, 12}}, 4, 10, 100, {4, 9}, ChainStop::PastEnd, true},
        {"the last record of the file is reachable", {{10, 0}}, 10, 10, 100, {10}, ChainStop::End, false},
        {"stops at the step limit", {{1, 2}, {2, 3}, {3, 4}, {4, 0}}, 1, 10, 2, {1, 2}, ChainStop::Limit, true},
        {"a chain exactly as long as the limit ends normally", {{1, 2}, {2, 0}}, 1, 10, 2, {1, 2}, ChainStop::End, false},
        {"a loop is cut where it closes", {{1, 2}, {2, 3}, {3, 2}}, 1, 10, 100, {1, 2, 3}, ChainStop::Loop, true},
        {"a record linked to itself is visited once", {{6, 6}}, 6, 10, 100, {6}, ChainStop::Loop, true},
    };
    for (const WalkCase& c : cases) {
        std::vector<int32_t> visited;
        ChainWalk walk = WalkChain(c.head, c.count, c.limit, [&](int32_t node, int32_t& next) {
            visited.push_back(node);
            auto it = c.links.find(node);
            // A node absent from the map links to 0, which ends the chain.
            next = it == c.links.end() ? 0 : it->second;
            // False means this is not the node sought, so the walk goes on.
            return false;
        });
        EXPECT_EQ(visited, c.visited) << c.name;
        EXPECT_EQ(walk.stop, c.stop) << c.name;
        EXPECT_EQ(walk.cut(), c.cut) << c.name;
        // steps counts the nodes handed to the callback, and last is the final one, or 0 when none
        // was.
        EXPECT_EQ(walk.steps, static_cast<int>(c.visited.size())) << c.name;
        EXPECT_EQ(walk.last, c.visited.empty() ? 0 : c.visited.back()) << c.name;
    }
}

// A long loop (past the walker's small inline table) is still cut where it closes, and a long
// chain without a loop runs to its end.
TEST(RecordChain, LongChainsAndLongLoops) {
    const int n = 5000;
    auto ring = [&](int32_t node, int32_t& next) {
        // Node 5000 links back to 1, so the loop closes only after all 5000 nodes are visited.
        next = node == n ? 1 : node + 1;
        return false;
    };
    ChainWalk loop = WalkChain(1, n, 100000, ring);
    EXPECT_EQ(loop.stop, ChainStop::Loop);
    // The return to node 1 is cut, not counted, so steps equals the 5000 distinct nodes.
    EXPECT_EQ(loop.steps, n);

    ChainWalk line = WalkChain(1, n, 100000, [&](int32_t node, int32_t& next) {
        next = node == n ? 0 : node + 1;
        return false;
    });
    EXPECT_EQ(line.stop, ChainStop::End);
    EXPECT_EQ(line.steps, n);
}

TEST(RecordChain, FindStopsAtTheRecordSought) {
    std::map<int32_t, int32_t> links = {{1, 4}, {4, 2}, {2, 0}};
    auto visit_until = [&](int32_t sought) {
        // The map is captured by reference and sought by value, since sought is a parameter that
        // ends with visit_until.
        return [&links, sought](int32_t node, int32_t& next) {
            // operator[] gives 0 for a node not in the map, which ends the chain.
            next = links[node];
            return node == sought;
        };
    };
    ChainWalk walk = WalkChain(1, 10, 100, visit_until(4));
    EXPECT_EQ(walk.stop, ChainStop::Found);
    EXPECT_FALSE(walk.cut());
    EXPECT_EQ(walk.last, 4);
    // Nodes 1 and 4 were visited, and the link out of 4 is not followed.
    EXPECT_EQ(walk.steps, 2);
    EXPECT_EQ(FindInChain(1, 10, 100, visit_until(2)), 2);
    // 7 never appears in the chain, so FindInChain returns 0.
    EXPECT_EQ(FindInChain(1, 10, 100, visit_until(7)), 0);
    EXPECT_EQ(FindInChain(1, 10, 1, visit_until(4)), 0);  // beyond the limit
}

}  // namespace
}  // namespace corvane
