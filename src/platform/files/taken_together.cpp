#include "platform/files/taken_together.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "platform/files/journal.h"

namespace corvane {
namespace {

// Leaves the work of a TakeTogether; not a RuntimeError, so that no error trap on the way takes
// it for the work's own failure.
struct TakeAgainWhole {};

// The running TakeTogether: how deep, when its wait is over, and the files its work has open.
struct Together {
    int depth = 0;
    std::chrono::steady_clock::time_point deadline;
    std::vector<RecordFile*> open;
};

Together& Running() {
    static Together together;
    return together;
}

// Closes what the work left open of its files as it was left (an open kept beyond the work's own
// scope), so that the next try starts keeping nothing.
void LetGoOfWhatIsOpen(Together& t) {
    std::vector<RecordFile*> open;
    open.swap(t.open);
    for (RecordFile* file : open) file->Close();
}

class Depth {
public:
    explicit Depth(Together& t) : t_(t) { ++t_.depth; }
    ~Depth() {
        if (--t_.depth == 0) t_.open.clear();
    }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    Together& t_;
};

}  // namespace

std::chrono::milliseconds PauseBetweenTries() {
    static std::minstd_rand draw(static_cast<unsigned>(::getpid()) ^
                                 static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::chrono::milliseconds(10 + static_cast<int>(draw() % 21));
}

void TakeTogether(const std::function<void()>& work, std::chrono::milliseconds wait) {
    Together& t = Running();
    if (t.depth > 0) {
        Depth inner(t);
        work();
        return;
    }
    t.deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        {
            Depth outer(t);
            try {
                work();
                return;
            } catch (const TakeAgainWhole&) {
                LetGoOfWhatIsOpen(t);
            }
        }
        std::this_thread::sleep_for(PauseBetweenTries());
    }
}

TogetherOpen PlanTogetherOpen(std::chrono::milliseconds wait) {
    const Together& t = Running();
    // A unit of work's holds are the unit's to let go of (HoldAll): its reads under them, and its
    // commit, wait as any open does.
    if (t.depth == 0 || wait <= std::chrono::milliseconds(0) || KeptWritesActive()) return {wait, false};
    const auto now = std::chrono::steady_clock::now();
    const auto left = t.deadline > now ? std::chrono::ceil<std::chrono::milliseconds>(t.deadline - now)
                                       : std::chrono::milliseconds(0);
    // Keeping a file of its own, the work never waits: it lets go while there is time left to
    // take everything again, and is refused once there is none.
    if (!t.open.empty()) return {std::chrono::milliseconds(0), left > std::chrono::milliseconds(0)};
    return {std::min(wait, left), false};
}

void LetGoAndTakeAgain() { throw TakeAgainWhole{}; }

void OpenedTogether(RecordFile* file) {
    Together& t = Running();
    if (t.depth > 0) t.open.push_back(file);
}

void ClosedTogether(RecordFile* file) {
    Together& t = Running();
    if (t.open.empty()) return;
    auto it = std::find(t.open.begin(), t.open.end(), file);
    if (it != t.open.end()) t.open.erase(it);
}

void ForgetTakenTogether() { Running() = Together{}; }

}  // namespace corvane
