/*
 * Holds the table that maps scancodes to actions, converts it to and from one line of text, names
 * keys for display and runs a one-shot key capture. Bind and FromText both keep a nonzero scancode
 * in at most one slot and refuse reserved keys, which lets ActionOf stop at its first match. The
 * capture never touches the table: it only hands a scancode to its receiver, and storing it takes
 * a separate Bind call. The live table, the key namer and the waiting capture are each one per
 * process.
 */
#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include "platform/engine/TextScan.h"

namespace input {

namespace {

// Rows are matched to actions by position alone, so they must follow the order of Action and
// number no more than kActionCount, as nothing checks the index.
KeyBindings Make(std::initializer_list<std::array<SDL_Scancode, kKeysPerAction>> rows) {
    KeyBindings b;
    std::size_t action = 0;
    for (const auto& row : rows) {
        for (std::size_t slot = 0; slot < row.size(); ++slot)
            b.keys[action][slot] = int(row[slot]);
        ++action;
    }
    return b;
}

// Both ends are excluded: 0 marks an empty slot and SDL_NUM_SCANCODES is a count, not a key.
bool KnownScancode(int scancode) {
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES;
}

}  // namespace

KeyBindings KeyBindings::Defaults() {
    return Make({{SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
                 {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
                 {SDL_SCANCODE_UP, SDL_SCANCODE_W},
                 {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
                 {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_P, SDL_SCANCODE_UNKNOWN}});
}

KeyBindings KeyBindings::OneHand() {
    return Make({{SDL_SCANCODE_A, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_D, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_W, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_S, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
                 {SDL_SCANCODE_Q, SDL_SCANCODE_UNKNOWN}});
}

std::optional<Action> KeyBindings::ActionOf(int scancode) const {
    // Empty slots hold 0, so without this test an unknown key would match the first of them: with
    // the defaults, the second slot of board.
    if (scancode == 0) return std::nullopt;
    for (std::size_t action = 0; action < keys.size(); ++action)
        for (int key : keys[action])
            if (key == scancode) return Action(action);
    return std::nullopt;
}

// A refused call returns false before anything changes. A successful one may leave another action
// with fewer keys: binding A to jump's slot 1 on the defaults drops W and leaves left with only
// the arrow.
bool KeyBindings::Bind(Action action, int slot, int scancode) {
    if (slot < 0 || slot >= kKeysPerAction || !KnownScancode(scancode) || IsReservedKey(scancode))
        return false;
    // Clearing comes before the write; the other way round it would wipe the slot just set.
    for (auto& row : keys)
        for (int& key : row)
            if (key == scancode) key = 0;
    keys[std::size_t(action)][std::size_t(slot)] = scancode;
    return true;
}

// The defaults begin "80,4;79,7": Left and A, then Right and D.
std::string KeyBindings::ToText() const {
    std::string out;
    for (std::size_t action = 0; action < keys.size(); ++action) {
        if (action > 0) out += ';';
        out += std::to_string(keys[action][0]) + ',' + std::to_string(keys[action][1]);
    }
    return out;
}

std::optional<KeyBindings> KeyBindings::FromText(std::string_view text) {
    const std::vector<std::string_view> rows = engine::scan::Split(text, ';');
    if (rows.size() != std::size_t(kActionCount)) return std::nullopt;
    KeyBindings b;
    for (std::size_t action = 0; action < rows.size(); ++action) {
        const std::vector<std::string_view> slots = engine::scan::Split(rows[action], ',');
        if (slots.size() != std::size_t(kKeysPerAction)) return std::nullopt;
        for (std::size_t slot = 0; slot < slots.size(); ++slot) {
            // 0 is accepted here, unlike in Bind, because it stands for an empty slot; it may also
            // repeat, so the duplicate test below skips it.
            const std::optional<int> key = engine::scan::Whole<int>(slots[slot], 0, SDL_NUM_SCANCODES - 1);
            if (!key || IsReservedKey(*key)) return std::nullopt;
            // A key in two places would do two things at once: such a line was not written by us.
            if (*key != 0 && b.ActionOf(*key)) return std::nullopt;
            b.keys[action][slot] = *key;
        }
    }
    return b;
}

bool IsReservedKey(int scancode) {
    return scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_BACKSPACE ||
           scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_AC_BACK;
}

namespace {

std::string (*keyNamer)(int) = nullptr;

// Names of the keys a player is likeliest to bind, as SDL spells them on a US layout, for a
// program that has no SDL key names of its own.
std::string PlainKeyName(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return std::string(1, char('A' + (scancode - SDL_SCANCODE_A)));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 needs its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return std::string(1, char('1' + (scancode - SDL_SCANCODE_1)));
    switch (scancode) {
        case SDL_SCANCODE_0:
            return "0";
        case SDL_SCANCODE_RETURN:
            return "Return";
        case SDL_SCANCODE_TAB:
            return "Tab";
        case SDL_SCANCODE_SPACE:
            return "Space";
        case SDL_SCANCODE_RIGHT:
            return "Right";
        case SDL_SCANCODE_LEFT:
            return "Left";
        case SDL_SCANCODE_DOWN:
            return "Down";
        case SDL_SCANCODE_UP:
            return "Up";
        case SDL_SCANCODE_LCTRL:
            return "Left Ctrl";
        case SDL_SCANCODE_LSHIFT:
            return "Left Shift";
        case SDL_SCANCODE_LALT:
            return "Left Alt";
        case SDL_SCANCODE_RCTRL:
            return "Right Ctrl";
        case SDL_SCANCODE_RSHIFT:
            return "Right Shift";
        case SDL_SCANCODE_RALT:
            return "Right Alt";
        default:
            return "Key " + std::to_string(scancode);
    }
}

}  // namespace

void SetKeyNamer(std::string (*namer)(int scancode)) {
    keyNamer = namer;
}

std::string KeyName(int scancode) {
    if (!KnownScancode(scancode)) return "";
    if (keyNamer) {
        std::string name = keyNamer(scancode);
        // An empty name from the namer falls through to the plain names, so a known scancode still
        // gets a label.
        if (!name.empty()) return name;
    }
    return PlainKeyName(scancode);
}

namespace {
// Empty while no capture is waiting.
std::function<void(int)> capture;
}  // namespace

void CaptureNextKey(std::function<void(int scancode)> take) {
    capture = std::move(take);
}
bool CapturingKey() {
    return bool(capture);
}
void CancelKeyCapture() {
    capture = nullptr;
}
bool OfferCapturedKey(int scancode) {
    if (!capture) return false;
    // Taken out first: the receiver may start the next capture.
    std::function<void(int)> take = std::move(capture);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
    capture = nullptr;
    take(scancode == SDL_SCANCODE_ESCAPE ? 0 : scancode);
    return true;
}

// Returned by reference, so a change made through it is seen by every later caller.
KeyBindings& CurrentKeys() {
    static KeyBindings keys = KeyBindings::Defaults();
    return keys;
}

}  // namespace input
