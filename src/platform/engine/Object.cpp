/*
 * Keeps the process-wide table that turns handles into live objects. Construction takes a slot, a
 * freed one first, and destruction empties it and raises its generation, so older handles no
 * longer match. Instance ids come from a separate counter that only rises, so reusing a slot
 * doesn't reuse an id.
 */
#include "platform/engine/Object.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty: it is the null handle
    std::vector<std::uint32_t> freeList;
    std::int64_t nextInstanceId = 1;

    Handle Add(Object* o) {
        std::uint32_t index;
        if (!freeList.empty()) {
            index = freeList.back();
            freeList.pop_back();
        } else {
            index = std::uint32_t(slots.size());
            slots.push_back({});
        }
        slots[index].object = o;
        return {index, slots[index].generation};
    }
    void Remove(Handle h) {
        if (h.index == 0 || h.index >= slots.size()) return;
        Slot& s = slots[h.index];
        if (s.generation != h.generation) return;
        s.object = nullptr;
        ++s.generation;
        freeList.push_back(h.index);
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}
}  // namespace

namespace detail {

Object* LookupObject(Handle h) {
    Registry& r = TheRegistry();
    if (h.index == 0 || h.index >= r.slots.size()) return nullptr;
    const Slot& s = r.slots[h.index];
    // An object marked destroyed still fills its slot until it is freed, so the flag is checked
    // too.
    if (s.generation != h.generation || !s.object || s.object->IsDestroyed()) return nullptr;
    return s.object;
}
}  // namespace detail

Object::Object() {
    handle_ = TheRegistry().Add(this);
    instanceId_ = TheRegistry().nextInstanceId++;
}

// Registers the copy as new; sharing the handle would let one destructor empty the other's slot.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    TheRegistry().Remove(handle_);
}

void ProgrammingError(std::string_view what) {
    throw std::logic_error(std::string(what));
}

}  // namespace engine
