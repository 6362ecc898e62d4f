// The base of everything that lives in a scene (objects and their components) and the handles
// that refer to them. A handle is an index into one process-wide slot table plus the slot's
// generation, so a handle to a destroyed thing can never find a newer thing in its old slot.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Handle {
    std::uint32_t index = 0;  // 0 is "no object"
    std::uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    constexpr std::uint64_t key() const { return (std::uint64_t(generation) << 32) | index; }
};

class Object {
public:
    Object();
    // A copy is a new object with a handle of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Handle handle() const { return handle_; }
    // Stable while the object lives; never reused for another object.
    std::int64_t GetInstanceID() const { return instanceId_; }
    // True from the moment it is destroyed, although it is freed only at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

private:
    friend class World;
    friend class GameObject;
    friend class Component;
    Handle handle_;
    std::int64_t instanceId_ = 0;
    bool destroyed_ = false;
};

namespace detail {
// Slot table lookups; null for a destroyed or freed object.
Object* LookupObject(Handle h);
}  // namespace detail

// A programming error in the use of the engine (a name that is not registered, a reference to
// a missing object dereferenced). It is thrown so tests can assert it; a game build stops on it.
[[noreturn]] void ProgrammingError(std::string_view what);

}  // namespace engine
