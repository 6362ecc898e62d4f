// Which pairs of colliders touch, step after step, and what changed since the step before.
//
// After each physics step the world hands every contact point it wants to report to Add; Finish
// groups them into pairs and compares them with the previous step's pairs: a new pair is an
// enter, a pair that is gone is an exit. A pair is "reported" once its enter has been delivered;
// only reported pairs produce an exit, and a pair whose enter could not be delivered (one side
// was switched off by an earlier callback) tries again the next step it still touches.
//
// Every buffer here is reused from step to step, so a steady run allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace physics {

class ContactTracker {
public:
    // Room for a busy step from the start (they only ever grow to their high-water mark).
    ContactTracker() {
        raw_.reserve(512);
        current_.reserve(128);
        previous_.reserve(128);
        events_.reserve(128);
        exits_.reserve(64);
    }

    // More than a box-on-box contact ever has (four), so nothing is lost in practice.
    static constexpr int kMaxPoints = 8;

    struct Point {
        engine::Vec3 position;
        engine::Vec3 normal;  // from collider b towards collider a
    };
    struct Pair {
        int a = -1;  // collider numbers, a < b
        int b = -1;
        engine::Handle handleA;
        engine::Handle handleB;
        bool trigger = false;
        bool reported = false;
        int pointCount = 0;
        std::array<Point, kMaxPoints> points;
    };
    enum class Change : std::uint8_t { enter, exit };
    struct Event {
        Change change;
        int pair;  // enter: an index into current(); exit: into previous()
    };

    // Starts a step: the pairs of the last step become the previous ones.
    void Begin();
    void Add(int a, engine::Handle handleA, int b, engine::Handle handleB, bool trigger, engine::Vec3 point,
             engine::Vec3 normalFromBToA);
    // Builds this step's pairs and the events: all enters first, then the exits, each in pair order.
    void Finish();

    const std::vector<Event>& events() const { return events_; }
    Pair& current(int index) { return current_[std::size_t(index)]; }
    const Pair& previous(int index) const { return previous_[std::size_t(index)]; }
    int currentCount() const { return int(current_.size()); }

private:
    struct Raw {
        std::uint64_t key;
        std::uint32_t order;
        int a, b;
        engine::Handle handleA, handleB;
        bool trigger;
        Point point;
    };
    static std::uint64_t Key(int a, int b) {
        return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
    }
    void Exit(int previousIndex);

    std::vector<Raw> raw_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Event> events_;
    std::vector<Event> exits_;
};

}  // namespace physics
