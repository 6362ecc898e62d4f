// Calls by name: each behaviour class lists, in one table, the methods that deferred calls,
// messages, animation events and remote calls may reach by name.
//
//   class TextLoading : public engine::BehaviourT<TextLoading> {
//       void CallStart();
//       void UpdateText();
//       KD_CALLABLE_TABLE(TextLoading) {
//           KD_BIND(CallStart);
//           KD_BIND(UpdateText);
//       }
//   };
//
// A method may take nothing, an int, a float, a bool or a string. Calling a name the table does
// not hold, or passing the wrong kind of argument, is a programming error and fails loudly.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class Behaviour;

using CallArg = std::variant<std::monostate, int, float, bool, std::string>;

struct CallableMethod {
    std::string_view name;
    int argKind = 0;  // index into CallArg: 0 none, 1 int, 2 float, 3 bool, 4 string
    void (*invoke)(Behaviour&, const void* method, const CallArg& arg) = nullptr;
    // The member pointer, kept as raw storage large enough for any member function pointer.
    alignas(void*) unsigned char storage[2 * sizeof(void*)] = {};
};

class MethodTable {
public:
    const CallableMethod* Find(std::string_view name) const {
        for (const CallableMethod& m : methods)
            if (m.name == name) return &m;
        return nullptr;
    }
    std::vector<CallableMethod> methods;
};

namespace detail {

template <class A>
constexpr int ArgKindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return 1;
    else if constexpr (std::is_same_v<D, float>)
        return 2;
    else if constexpr (std::is_same_v<D, bool>)
        return 3;
    else if constexpr (std::is_same_v<D, std::string>)
        return 4;
    else
        static_assert(sizeof(D) == 0, "a method called by name takes nothing, int, float, bool or string");
}

template <class T, class R, class... A>
CallableMethod MakeCallable(std::string_view name, R (T::*method)(A...)) {
    static_assert(sizeof...(A) <= 1, "a method called by name takes at most one argument");
    using M = R (T::*)(A...);
    static_assert(sizeof(M) <= 2 * sizeof(void*));
    CallableMethod c;
    c.name = name;
    if constexpr (sizeof...(A) == 1) c.argKind = ArgKindOf<A...>();
    new (c.storage) M(method);
    c.invoke = [](Behaviour& b, const void* raw, const CallArg& arg) {
        M m = *static_cast<const M*>(raw);
        T& self = static_cast<T&>(b);
        if constexpr (sizeof...(A) == 0) {
            (void)arg;
            (self.*m)();
        } else {
            using D = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
            (self.*m)(std::get<D>(arg));
        }
    };
    return c;
}

}  // namespace detail

// Collects a class's entries; a name bound twice is a programming error.
class MethodTableBuilder {
public:
    explicit MethodTableBuilder(std::string_view className) : className_(className) {}
    void Add(const CallableMethod& method);
    MethodTable Finish() { return std::move(table_); }

private:
    std::string_view className_;
    MethodTable table_;
};

// Every class's table, registered when the program starts, so a check can tell whether a name
// sent anywhere reaches some class, also one that is not in the scene at the moment.
struct RegisteredMethodTable {
    std::string_view className;
    const MethodTable& (*table)();
};
const std::vector<RegisteredMethodTable>& AllMethodTables();
bool RegisterMethodTable(std::string_view className, const MethodTable& (*table)());

// Calls a named method of a behaviour now. Fails loudly when the name is not registered or the
// argument kind is wrong.
void CallByName(Behaviour& target, std::string_view name, const CallArg& arg = {});

}  // namespace engine

// Declares the behaviour's table of methods callable by name, one entry a line, as a function
// body the class writes right after the macro:
//
//   KD_CALLABLE_TABLE(PageMainGame) {
//       KD_BIND(ClickPlayGame);
//       KD_BIND(StartMainGame);
//   }
//
// The table has no size limit. A method with a signature that cannot be called by name fails to
// compile with a message that says why; a name bound twice fails loudly when the table is built.
#define KD_CALLABLE_TABLE(Class)                                      \
public:                                                               \
    using CallableSelf = Class;                                       \
    static const ::engine::MethodTable& CallableTable() {             \
        static const ::engine::MethodTable table = [] {               \
            ::engine::MethodTableBuilder callables(#Class);           \
            BindCallables(callables);                                 \
            return callables.Finish();                                \
        }();                                                          \
        return table;                                                 \
    }                                                                 \
    const ::engine::MethodTable* methods() const override {           \
        return &CallableTable();                                      \
    }                                                                 \
    static inline const bool callableTableRegistered =                \
        ::engine::RegisterMethodTable(#Class, &Class::CallableTable); \
    static void BindCallables([[maybe_unused]] ::engine::MethodTableBuilder& callables)

// One entry of a KD_CALLABLE_TABLE: the method is reached by its own name.
#define KD_BIND(method) \
    callables.Add(::engine::detail::MakeCallable<CallableSelf>(#method, &CallableSelf::method))
