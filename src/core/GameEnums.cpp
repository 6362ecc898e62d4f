// Enumerator names, in value order, so a value is its own index.
#include "core/GameEnums.h"

#include <array>

namespace {

// Position is the value: "over" sits at index 5, as StatusGame::over does. A new enumerator needs
// its name at the matching place and a larger array size.
constexpr std::array<std::string_view, 8> statusNames{"menu",     "start", "play",        "pause",
                                                      "flyScene", "over",  "bonusEffect", "stop"};

constexpr std::array<std::string_view, 20> itemNames{
    "coin",       "key",          "sneaker",   "magnet",     "jetpack",     "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",   "balloon",    "missions",
    "challenge",  "nextGate",     "roadBonus", "boxBonus",   "startTunner", "endTunner"};

// StatusHero is only forward-declared in the header, so this order has to be kept in step with its
// definition by hand.
constexpr std::array<std::string_view, 10> heroStatusNames{"idle",  "run",  "jump",  "down",  "left",
                                                           "right", "fall", "fallA", "fallB", "fallC"};

template <class Enum, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, Enum value) {
    // A negative value turns into a huge index here, so the single upper bound check below catches
    // it too and yields "unknown".
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("unknown");
}

// Enum appears only in the return type, so callers must name it. "headStart" matches at index 9
// and becomes TypeItems::headStart, while "HeadStart" matches nothing.
template <class Enum, std::size_t N>
std::optional<Enum> FindIn(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
}

template <std::size_t N>
std::string JoinNames(const std::array<std::string_view, N>& names) {
    std::string all;
    for (std::string_view n : names) {
        // The separator goes before each name but the first, so none trails at the end.
        if (!all.empty()) all += ", ";
        all += n;
    }
    return all;
}

}  // namespace

std::string_view NameOf(StatusGame status) {
    return NameIn(statusNames, status);
}
std::string_view NameOf(TypeItems item) {
    return NameIn(itemNames, item);
}
std::string_view NameOf(StatusHero status) {
    return NameIn(heroStatusNames, status);
}
std::optional<StatusGame> StatusGameFromName(std::string_view name) {
    return FindIn<StatusGame>(statusNames, name);
}
std::optional<TypeItems> TypeItemsFromName(std::string_view name) {
    return FindIn<TypeItems>(itemNames, name);
}
std::string AllStatusGameNames() {
    return JoinNames(statusNames);
}
std::string AllTypeItemsNames() {
    return JoinNames(itemNames);
}
