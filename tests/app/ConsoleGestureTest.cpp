// The console's gesture words: each reaches the input layer as a finger would, or is refused
// with the reason and queues nothing.
#include <gtest/gtest.h>

#include <string>

#include "app/Console.h"
#include "platform/input/Input.h"

namespace {

TEST(ConsoleGestures, ReachTheInputLayerOrSayWhatIsWrong) {
    const std::string twoNumbers = "error: tap needs two numbers: X Y on the 480 x 800 canvas";
    const std::string outside = "error: tap position is outside the 480 x 800 canvas";
    struct Case {
        const char* line;
        std::string answer;
        bool queued;
    };
    // The canvas edges count as inside: 0 and 800 are accepted, while 481 and -1 fall just
    // outside. Words such as nan and inf get the same answer as a missing number, not the range
    // answer.
    for (const Case& c : {Case{"swipe left", "ok", true},
                          {"swipe  down", "ok", true},
                          {"doubletap", "ok", true},
                          {"tap 240 400", "ok", true},
                          {"tap 0 800", "ok", true},
                          {"swipe sideways", "error: swipe takes left, right, up or down", false},
                          {"swipe", "error: swipe takes left, right, up or down", false},
                          {"tap 240", twoNumbers, false},
                          {"tap x 400", twoNumbers, false},
                          {"tap nan 400", twoNumbers, false},
                          {"tap 240 inf", twoNumbers, false},
                          {"tap 481 400", outside, false},
                          {"tap 240 -1", outside, false}}) {
        SCOPED_TRACE(c.line);
        // Input state is shared by the whole process, so a gesture accepted in one case would
        // still read as busy in the next and spoil a case that expects false.
        input::Input::Reset();
        // An empty host is enough, since these words step no frame.
        app::Console console({});
        EXPECT_EQ(console.Execute(c.line), c.answer);
        // Asked before any BeginFrame, while an accepted gesture is still waiting.
        EXPECT_EQ(input::Input::Busy(), c.queued);
    }

    input::Input::Reset();
    app::Console console({});
    EXPECT_EQ(console.Execute("back"), "ok");
    input::Input::BeginFrame();
    EXPECT_TRUE(input::Input::BackKeyDown());
    // Leaves no back press for later tests.
    input::Input::Reset();
}

}  // namespace
