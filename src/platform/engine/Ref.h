// Ref<T>: a reference to a scene object or component that reads as empty once its target is
// destroyed. While a template is being copied (Instantiate), every Ref copied into the new
// subtree is noted, so that references pointing inside the original subtree can be turned into
// references to the matching copies.
#pragma once

#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

namespace detail {
// Set while Instantiate copies components; each copied Ref registers the address of its handle.
// The engine runs on one thread, so a plain constant-initialised pointer serves.
inline constinit std::vector<Handle*>* refFixups = nullptr;
inline void NoteRefCopy(Handle* h) {
    if (refFixups && h->index != 0) refFixups->push_back(h);
}
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    Ref(T& target) : Ref(&target) {}
    Ref(const Ref& other) : handle_(other.handle_) { detail::NoteRefCopy(&handle_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {
        detail::NoteRefCopy(&handle_);
    }
    Ref& operator=(const Ref& other) {
        handle_ = other.handle_;
        return *this;
    }
    Ref& operator=(T* target) {
        handle_ = target ? static_cast<const Object*>(target)->handle() : Handle{};
        return *this;
    }

    T* get() const { return static_cast<T*>(detail::LookupObject(handle_)); }
    T* operator->() const {
        T* p = get();
        if (!p) ProgrammingError("a reference to a missing object was used");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

}  // namespace engine
