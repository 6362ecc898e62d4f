// The desktop controls: which keys stand for the six actions of a run (left, right, jump, roll,
// the board, pause), two keys an action, remapped by the player and kept as one line of text.
//
// Keys are SDL scancodes held as plain ints, so the game's folders need no SDL header. Scancodes
// name a key by where it sits, not by what it prints: WASD stays a cluster on an AZERTY keyboard,
// where it reads ZQSD.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace input {

enum class Action { left, right, jump, roll, board, pause };
inline constexpr int kActionCount = 6;
inline constexpr int kKeysPerAction = 2;

struct KeyBindings {
    // keys[action][slot]; 0 is an empty slot.
    std::array<std::array<int, kKeysPerAction>, kActionCount> keys{};

    // The arrows and WASD for the moves, Space for the board, P for pause.
    static KeyBindings Defaults();
    // Every action under the left hand: WASD, Space for the board, Q for pause, so the right
    // hand stays on the mouse the menus need.
    static KeyBindings OneHand();

    // The action `scancode` stands for; nothing for an unbound key.
    std::optional<Action> ActionOf(int scancode) const;
    // Puts `scancode` in one slot; it leaves any other slot it held, so a key never does two
    // things. Keys the game keeps for itself (the back key, full screen) are refused.
    bool Bind(Action action, int slot, int scancode);
    int Key(Action action, int slot) const { return keys[std::size_t(action)][std::size_t(slot)]; }

    // "a,b;c,d;..." in the order of Action, decimal scancodes, 0 for an empty slot.
    std::string ToText() const;
    // Nothing when the text is not twelve keys in that form or names a reserved key.
    static std::optional<KeyBindings> FromText(std::string_view text);

    friend bool operator==(const KeyBindings&, const KeyBindings&) = default;
};

// Escape, Backspace (the back key) and F11 (full screen) are never an action's key.
bool IsReservedKey(int scancode);
// The key's name as the keyboard's layout prints it ("Left", "A", "Space"); "" for 0. The names
// come from the namer the SDL events layer puts in; without one, the US layout's.
std::string KeyName(int scancode);
void SetKeyNamer(std::string (*namer)(int scancode));
// The scancode of a key name as SDL spells it ("Left", "A", "Right Ctrl"); 0 when unknown. In
// the SDL events layer (kd_input).
int ScancodeOfName(std::string_view name);

// The bindings the desktop controls read.
KeyBindings& CurrentKeys();

// Rebinding: the next key pressed goes to `take` instead of the game; Escape hands it 0 (the
// player changed their mind). A new capture replaces one still waiting.
void CaptureNextKey(std::function<void(int scancode)> take);
bool CapturingKey();
void CancelKeyCapture();
// Called by the event reader with every key that goes down; true when a capture took it.
bool OfferCapturedKey(int scancode);

}  // namespace input
