// The bookkeeping of contact pairs from step to step, without Bullet: event order, reused
// collider numbers, pairs whose enter could not be delivered, and the points of a pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/ContactTracker.h"

using engine::Handle;
using engine::Vec3;
using physics::ContactTracker;

namespace {
Handle H(std::uint32_t n) {
    return {n, 1};
}

// "enter 1-2" / "exit 1-2" for each event of the last Finish.
std::vector<std::string> Events(ContactTracker& t) {
    std::vector<std::string> out;
    for (const ContactTracker::Event& e : t.events()) {
        const bool enter = e.change == ContactTracker::Change::enter;
        const ContactTracker::Pair& p = enter ? t.current(e.pair) : t.previous(e.pair);
        out.push_back(std::string(enter ? "enter " : "exit ") + std::to_string(p.a) + "-" +
                      std::to_string(p.b));
    }
    return out;
}

void Step(ContactTracker& t, std::initializer_list<std::pair<int, int>> touching, bool deliver = true) {
    t.Begin();
    for (auto [a, b] : touching)
        t.Add(a, H(std::uint32_t(a)), b, H(std::uint32_t(b)), false, {}, {0, 1, 0});
    t.Finish();
    if (!deliver) return;
    for (const ContactTracker::Event& e : t.events())
        if (e.change == ContactTracker::Change::enter) t.current(e.pair).reported = true;
}
}  // namespace

TEST(ContactTracker, EntersComeBeforeExitsEachInPairOrder) {
    ContactTracker t;
    Step(t, {{1, 2}, {3, 4}});
    EXPECT_EQ(Events(t), (std::vector<std::string>{"enter 1-2", "enter 3-4"}));
    Step(t, {{4, 3}, {1, 2}});  // either order of the two numbers is the same pair
    EXPECT_TRUE(Events(t).empty());
    Step(t, {{5, 6}, {0, 9}});  // off one tile and onto the next in the same step
    EXPECT_EQ(Events(t), (std::vector<std::string>{"enter 0-9", "enter 5-6", "exit 1-2", "exit 3-4"}));
}

TEST(ContactTracker, AReusedNumberIsANewPair) {
    ContactTracker t;
    Step(t, {{1, 2}});
    // Collider 2 was freed and its number given to another collider touching collider 1.
    t.Begin();
    t.Add(1, H(1), 2, Handle{2, 7}, false, {}, {});
    t.Finish();
    EXPECT_EQ(Events(t), (std::vector<std::string>{"enter 1-2", "exit 1-2"}));
}

TEST(ContactTracker, AnUndeliveredEnterIsTriedAgainAndNeverEnds) {
    ContactTracker t;
    Step(t, {{1, 2}}, false);  // a callback switched one side off before its turn
    Step(t, {{1, 2}}, false);
    EXPECT_EQ(Events(t), (std::vector<std::string>{"enter 1-2"}));
    Step(t, {});
    EXPECT_TRUE(Events(t).empty());  // no exit for a contact that never began
}

TEST(ContactTracker, PointsKeepTheirOrderAndFaceTheFirstCollider) {
    ContactTracker t;
    t.Begin();
    // Given as (2, 1): the normal from 1 towards 2 is stored as from 2 towards 1.
    for (int i = 0; i < ContactTracker::kMaxPoints + 3; ++i)
        t.Add(2, H(2), 1, H(1), false, {float(i), 0, 0}, {0, 1, 0});
    t.Add(3, H(3), 4, H(4), true, {9, 9, 9}, {1, 0, 0});
    t.Finish();
    ASSERT_EQ(t.currentCount(), 2);
    const ContactTracker::Pair& p = t.current(0);
    EXPECT_EQ(p.a, 1);
    EXPECT_EQ(p.pointCount, ContactTracker::kMaxPoints);  // the rest are dropped
    for (int i = 0; i < p.pointCount; ++i) {
        EXPECT_EQ(p.points[std::size_t(i)].position.x, float(i));
        EXPECT_EQ(p.points[std::size_t(i)].normal, (Vec3{0, -1, 0}));
    }
    EXPECT_TRUE(t.current(1).trigger);
}
