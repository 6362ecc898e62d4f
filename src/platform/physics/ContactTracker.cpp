#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace physics {

void ContactTracker::Begin() {
    previous_.swap(current_);
    current_.clear();
    raw_.clear();
    events_.clear();
    exits_.clear();
}

void ContactTracker::Add(int a, engine::Handle handleA, int b, engine::Handle handleB, bool trigger,
                         engine::Vec3 point, engine::Vec3 normalFromBToA) {
    if (a > b) {
        std::swap(a, b);
        std::swap(handleA, handleB);
        normalFromBToA = -normalFromBToA;
    }
    raw_.push_back(
        {Key(a, b), std::uint32_t(raw_.size()), a, b, handleA, handleB, trigger, {point, normalFromBToA}});
}

void ContactTracker::Exit(int previousIndex) {
    const Pair& p = previous_[std::size_t(previousIndex)];
    // Triggers only report entering; a silent end lets the same volume fire again later.
    if (p.reported && !p.trigger) exits_.push_back({Change::exit, previousIndex});
}

void ContactTracker::Finish() {
    // The arrival order breaks ties, so "the last point" is the same on every run.
    std::sort(raw_.begin(), raw_.end(),
              [](const Raw& x, const Raw& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    for (const Raw& r : raw_) {
        if (current_.empty() || Key(current_.back().a, current_.back().b) != r.key) {
            Pair& p = current_.emplace_back();
            p.a = r.a;
            p.b = r.b;
            p.handleA = r.handleA;
            p.handleB = r.handleB;
            p.trigger = r.trigger;
        }
        Pair& p = current_.back();
        if (p.pointCount < kMaxPoints) p.points[std::size_t(p.pointCount++)] = r.point;
    }

    // Both lists are in key order: walk them side by side.
    std::size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && Key(current_[i].a, current_[i].b) <
                                                                 Key(previous_[j].a, previous_[j].b))) {
            events_.push_back({Change::enter, int(i++)});
            continue;
        }
        if (i == current_.size() || Key(current_[i].a, current_[i].b) > Key(previous_[j].a, previous_[j].b)) {
            Exit(int(j++));
            continue;
        }
        Pair& now = current_[i];
        const Pair& before = previous_[j];
        // Same numbers but other colliders: a freed number was given to a new collider.
        if (now.handleA == before.handleA && now.handleB == before.handleB && now.trigger == before.trigger) {
            now.reported = before.reported;
        } else {
            Exit(int(j));
        }
        if (!now.reported) events_.push_back({Change::enter, int(i)});
        ++i;
        ++j;
    }
    events_.insert(events_.end(), exits_.begin(), exits_.end());
}

}  // namespace physics
