// The key bindings: a key does one thing, the keys the game keeps for itself cannot be taken,
// the saved line reads back as written and a damaged one is refused; and the keyboard and a
// game controller, through SDL's event queue, make the moves the bindings say (a stick push is
// one move; the dead zone makes none), also one plugged in while the game runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/KeyBindings.h"
#include "platform/input/SdlEvents.h"

namespace input {
namespace {

// Keys are named as SDL names them, so the tests need no scancode numbers.
int Key(const char* name) {
    return ScancodeOfName(name);
}

TEST(KeyBindings, AKeyMovesToItsNewActionAndReservedKeysAreRefused) {
    KeyBindings keys = KeyBindings::Defaults();
    EXPECT_EQ(keys.ActionOf(Key("A")), Action::left);
    EXPECT_EQ(keys.ActionOf(Key("P")), Action::pause);
    // J is bound to nothing in the defaults, which makes it the free key of these tests.
    EXPECT_FALSE(keys.ActionOf(Key("J")));
    ASSERT_TRUE(keys.Bind(Action::jump, 1, Key("A")));
    EXPECT_EQ(keys.ActionOf(Key("A")), Action::jump);
    // Binding a key that is in use takes it from its old action, whose slot becomes 0, meaning
    // empty. The action's other slot keeps its key.
    EXPECT_EQ(keys.Key(Action::left, 1), 0) << "A left its old slot";
    EXPECT_EQ(keys.Key(Action::left, 0), Key("Left"));
    // Besides the reserved keys, the ends of the range are tried: 0 is no key at all, and 512 is
    // one past SDL's last scancode. A refused Bind must leave the bindings as they were, hence the
    // copy.
    for (const int reserved : {Key("Escape"), Key("Backspace"), Key("F11"), 0, 512}) {
        SCOPED_TRACE(reserved);
        KeyBindings before = keys;
        EXPECT_FALSE(keys.Bind(Action::roll, 0, reserved));
        EXPECT_EQ(keys, before);
    }
    // Slots are numbered 0 and 1. J is free, so only the slot number can be the reason for the
    // refusal.
    EXPECT_FALSE(keys.Bind(Action::roll, 2, Key("J"))) << "two slots an action";
}

TEST(KeyBindings, TheSavedLineReadsBackAndADamagedOneIsRefused) {
    KeyBindings keys = KeyBindings::OneHand();
    // Changing one key first makes sure the line carries the player's own choice and not just the
    // name of a layout.
    ASSERT_TRUE(keys.Bind(Action::board, 1, Key("Right Ctrl")));
    const std::optional<KeyBindings> back = KeyBindings::FromText(keys.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, keys);
    EXPECT_EQ(KeyBindings::FromText(KeyBindings::Defaults().ToText()), KeyBindings::Defaults());
    // An intact line has one pair of keys for each action, split by semicolons. Among the damaged
    // ones are a line with five pairs, one with seven, a pair that lost its second key, a letter,
    // a negative number, a number out of range, and key 80 given to two actions.
    for (const char* damaged : {"", "80,4;79,7;82,26;81,22;44,0", "80,4;79,7;82,26;81,22;44,0;19,0;1,0",
                                "80,4;79,7;82,26;81,22;44;19,0", "80,4;79,7;82,26;81,22;44,0;19,x",
                                "80,4;79,7;82,26;81,22;44,0;19,-1", "80,4;79,7;82,26;81,22;44,0;19,999",
                                "80,4;79,7;82,26;81,22;44,0;41,0", "80,4;80,7;82,26;81,22;44,0;19,0"}) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(KeyBindings::FromText(damaged));
    }
}

TEST(KeyBindings, EveryLayoutHasEveryActionAndNoKeyTwice) {
    for (const KeyBindings& keys : {KeyBindings::Defaults(), KeyBindings::OneHand()}) {
        // Started afresh for each layout: a key may serve in both layouts, but only once within
        // one.
        std::vector<int> seen;
        for (int action = 0; action < kActionCount; ++action) {
            // The first slot must be filled, so each action can be reached; the second may stay
            // empty.
            EXPECT_NE(keys.Key(Action(action), 0), 0) << action;
            for (int slot = 0; slot < kKeysPerAction; ++slot) {
                const int key = keys.Key(Action(action), slot);
                // Empty slots are skipped, or two of them would look like one key bound twice.
                if (key == 0) continue;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), key), 0) << key;
                seen.push_back(key);
                EXPECT_FALSE(IsReservedKey(key));
            }
        }
    }
}

// The moves that reach the game, counted as the pointer presses the queued gestures make.
class SdlControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartSdlInput());
        Input::Reset();
        // The current bindings are shared by the whole program and one of the tests changes them,
        // so each test starts from the defaults.
        CurrentKeys() = KeyBindings::Defaults();
        Input::onPointer = [this](long, PointerStep step, engine::Vec2 p) {
            // Only presses are counted: a swipe makes one and a double tap two, however many moves
            // and releases come with them.
            if (step == PointerStep::down) downs.push_back(p);
        };
        Input::onFocusLost = [this] { ++pauses; };
    }
    void TearDown() override {
        // Both callbacks hold this fixture, so they are taken out before it goes.
        Input::onPointer = nullptr;
        Input::onFocusLost = nullptr;
        StopSdlInput();
    }
    // Reads the queue, then plays the gestures out.
    int Moves() {
        // Pumping only turns SDL's events into queued gestures; the presses come out over the
        // frames that follow, and 40 are enough for the gestures queued here. The list is emptied
        // at the end, so each call counts only what is new.
        PumpSdlControls();
        for (int i = 0; i < 40; ++i)
            Input::BeginFrame();
        const int n = int(downs.size());
        downs.clear();
        return n;
    }
    std::vector<engine::Vec2> downs;
    int pauses = 0;
};

TEST_F(SdlControls, KeysFollowTheBindings) {
    ASSERT_TRUE(PushKeyPress("Left"));
    EXPECT_EQ(Moves(), 1);
    ASSERT_TRUE(PushKeyPress("Space"));
    EXPECT_EQ(Moves(), 2) << "the board is a double tap";
    ASSERT_TRUE(PushKeyPress("J"));
    EXPECT_EQ(Moves(), 0);
    // J replaces the arrow in slot 0, so of the two presses below only J makes a move.
    ASSERT_TRUE(CurrentKeys().Bind(Action::left, 0, Key("J")));
    ASSERT_TRUE(PushKeyPress("J"));
    ASSERT_TRUE(PushKeyPress("Left"));
    EXPECT_EQ(Moves(), 1);
    ASSERT_TRUE(PushKeyPress("P"));
    EXPECT_EQ(Moves(), 0);
    // A pause reaches the game through onFocusLost and makes no pointer press.
    EXPECT_EQ(pauses, 1);
}

TEST_F(SdlControls, AKeyWaitedForGoesToTheCaptureNotTheGame) {
    int taken = -1;
    CaptureNextKey([&taken](int scancode) { taken = scancode; });
    ASSERT_TRUE(PushKeyPress("Left"));
    EXPECT_EQ(Moves(), 0);
    EXPECT_EQ(taken, Key("Left"));
    // A capture takes one key and is then over, so it has to be asked for again before the next
    // press.
    EXPECT_FALSE(CapturingKey());
    CaptureNextKey([&taken](int scancode) { taken = scancode; });
    ASSERT_TRUE(PushKeyPress("Escape"));
    EXPECT_EQ(Moves(), 0);
    // taken still held the Left key, so this 0 must have come from the callback.
    EXPECT_EQ(taken, 0) << "Escape gives up";
}

TEST_F(SdlControls, AStickPushIsOneMoveAndTheDeadZoneNone) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> axis;
        int moves;
    };
    // A move needs a far push, and the stick must come back inside the dead zone before it can
    // make another. So 30000, 0, 30000 is two moves, but 30000, 12000, 30000 is one. 15000 is
    // outside the dead zone yet not far enough to be a push. The two axes are followed separately.
    const Case cases[] = {
        {"one push held", {{"leftx", -30000}, {"leftx", -32768}, {"leftx", -25000}}, 1},
        {"two pushes through the centre", {{"leftx", 30000}, {"leftx", 0}, {"leftx", 30000}}, 2},
        {"not back inside the dead zone", {{"lefty", 30000}, {"lefty", 12000}, {"lefty", 30000}}, 1},
        {"inside the dead zone", {{"leftx", 7000}, {"lefty", -7000}}, 0},
        {"between the dead zone and a push", {{"leftx", 15000}, {"leftx", -15000}}, 0},
        {"both axes at once", {{"leftx", -30000}, {"lefty", -30000}}, 2},
        {"the right stick", {{"rightx", 30000}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [axis, value] : c.axis)
            ASSERT_TRUE(PushPadAxis(axis, value));
        EXPECT_EQ(Moves(), c.moves);
        // Centring both axes and draining the queue readies the stick for the next case; a push
        // still held would swallow that case's first move.
        PushPadAxis("leftx", 0);
        PushPadAxis("lefty", 0);
        Moves();
    }
    for (const char* button : {"dpleft", "dpright", "dpup", "dpdown"}) {
        ASSERT_TRUE(PushPadButton(button));
        EXPECT_EQ(Moves(), 1) << button;
    }
    ASSERT_TRUE(PushPadButton("a"));
    EXPECT_EQ(Moves(), 2) << "the board";
    ASSERT_TRUE(PushPadButton("start"));
    EXPECT_EQ(Moves(), 0);
    // Counted since the start of the test, so none of the stick or direction button cases paused
    // the game either.
    EXPECT_EQ(pauses, 1);
    EXPECT_FALSE(PushPadButton("nosuch"));
    // An axis value is a signed 16-bit number, at most 32767, so 40000 is refused and not cut down
    // to fit.
    EXPECT_FALSE(PushPadAxis("leftx", 40000));
}

// A controller plugged in while the game runs plays at once; unplugged and plugged in again, it
// plays again. SDL's virtual controller makes its own events, as a real one's driver would.
TEST_F(SdlControls, AControllerPluggedInLaterPlays) {
    // The second round shows that unplugging leaves nothing behind that would keep the next
    // controller from playing.
    for (int plug = 0; plug < 2; ++plug) {
        SCOPED_TRACE(plug);
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        // This call also pumps the event that announces the controller, which is when the game
        // opens it. It has to come before the lookup below, because SDL finds a joystick by its
        // instance id only once it is open.
        EXPECT_EQ(Moves(), 0) << "plugging in is no move";
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_TRUE(stick) << "the game did not open the controller";
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
        // Setting a virtual button only stores its state; the update turns it into the event that
        // Moves then reads.
        SDL_JoystickUpdate();
        EXPECT_EQ(Moves(), 1);
        // The button is let go first, so the stick is the only new input. Up is negative on SDL's
        // vertical axis.
        SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -30000);
        SDL_JoystickUpdate();
        EXPECT_EQ(Moves(), 1) << "the stick up";
        // The stick is still pushed when the controller goes. The next round pushes it the same
        // way and must get its move, so the held push may not carry over.
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
        EXPECT_EQ(Moves(), 0);
    }
}

}  // namespace
}  // namespace input
