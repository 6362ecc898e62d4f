// Calls by name: each behaviour class lists, in one table, the methods that deferred calls,
// messages, animation events and remote calls may reach by name.
//
//   class TextLoading : public engine::BehaviourT<TextLoading> {
//       void CallStart();
//       void UpdateText();
//       KD_CALLABLE(TextLoading, CallStart, UpdateText)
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
    if constexpr (std::is_same_v<D, int>) return 1;
    else if constexpr (std::is_same_v<D, float>) return 2;
    else if constexpr (std::is_same_v<D, bool>) return 3;
    else if constexpr (std::is_same_v<D, std::string>) return 4;
    else static_assert(sizeof(D) == 0, "a method called by name takes nothing, int, float, bool or string");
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

// Splits "A, B, C" (the stringified macro arguments) into names.
std::vector<std::string_view> SplitNames(std::string_view list);

template <class T, class... M>
MethodTable BuildTable(std::string_view names, M... methods) {
    std::vector<std::string_view> split = SplitNames(names);
    MethodTable table;
    std::size_t i = 0;
    (table.methods.push_back(MakeCallable<T>(split[i++], methods)), ...);
    return table;
}

}  // namespace detail

// Calls a named method of a behaviour now. Fails loudly when the name is not registered or the
// argument kind is wrong.
void CallByName(Behaviour& target, std::string_view name, const CallArg& arg = {});

}  // namespace engine

#define KD_CALLABLE_AMP_0(C, m) , &C::m
#define KD_CALLABLE_EXPAND(x) x
#define KD_FE_1(C, a) KD_CALLABLE_AMP_0(C, a)
#define KD_FE_2(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_1(C, __VA_ARGS__))
#define KD_FE_3(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_2(C, __VA_ARGS__))
#define KD_FE_4(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_3(C, __VA_ARGS__))
#define KD_FE_5(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_4(C, __VA_ARGS__))
#define KD_FE_6(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_5(C, __VA_ARGS__))
#define KD_FE_7(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_6(C, __VA_ARGS__))
#define KD_FE_8(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_7(C, __VA_ARGS__))
#define KD_FE_9(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_8(C, __VA_ARGS__))
#define KD_FE_10(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_9(C, __VA_ARGS__))
#define KD_FE_11(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_10(C, __VA_ARGS__))
#define KD_FE_12(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_11(C, __VA_ARGS__))
#define KD_FE_13(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_12(C, __VA_ARGS__))
#define KD_FE_14(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_13(C, __VA_ARGS__))
#define KD_FE_15(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_14(C, __VA_ARGS__))
#define KD_FE_16(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_15(C, __VA_ARGS__))
#define KD_FE_17(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_16(C, __VA_ARGS__))
#define KD_FE_18(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_17(C, __VA_ARGS__))
#define KD_FE_19(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_18(C, __VA_ARGS__))
#define KD_FE_20(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_19(C, __VA_ARGS__))
#define KD_FE_21(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_20(C, __VA_ARGS__))
#define KD_FE_22(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_21(C, __VA_ARGS__))
#define KD_FE_23(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_22(C, __VA_ARGS__))
#define KD_FE_24(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_23(C, __VA_ARGS__))
#define KD_FE_25(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_24(C, __VA_ARGS__))
#define KD_FE_26(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_25(C, __VA_ARGS__))
#define KD_FE_27(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_26(C, __VA_ARGS__))
#define KD_FE_28(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_27(C, __VA_ARGS__))
#define KD_FE_29(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_28(C, __VA_ARGS__))
#define KD_FE_30(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_29(C, __VA_ARGS__))
#define KD_FE_31(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_30(C, __VA_ARGS__))
#define KD_FE_32(C, a, ...) KD_CALLABLE_AMP_0(C, a) KD_CALLABLE_EXPAND(KD_FE_31(C, __VA_ARGS__))
#define KD_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                   _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, N, ...)                       \
    N
#define KD_FOR_EACH_AMP(C, ...)                                                                              \
    KD_CALLABLE_EXPAND(KD_FE_PICK(__VA_ARGS__, KD_FE_32, KD_FE_31, KD_FE_30, KD_FE_29, KD_FE_28, KD_FE_27,   \
                                  KD_FE_26, KD_FE_25, KD_FE_24, KD_FE_23, KD_FE_22, KD_FE_21, KD_FE_20,      \
                                  KD_FE_19, KD_FE_18, KD_FE_17, KD_FE_16, KD_FE_15, KD_FE_14, KD_FE_13,      \
                                  KD_FE_12, KD_FE_11, KD_FE_10, KD_FE_9, KD_FE_8, KD_FE_7, KD_FE_6, KD_FE_5, \
                                  KD_FE_4, KD_FE_3, KD_FE_2, KD_FE_1)(C, __VA_ARGS__))

// Declares the behaviour's table of methods callable by name (up to 32 names).
#define KD_CALLABLE(Class, ...)                                                                    \
public:                                                                                            \
    const ::engine::MethodTable* Methods() const override {                                        \
        static const ::engine::MethodTable table =                                                 \
            ::engine::detail::BuildTable<Class>(#__VA_ARGS__ KD_FOR_EACH_AMP(Class, __VA_ARGS__)); \
        return &table;                                                                             \
    }
