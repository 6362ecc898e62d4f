// The quit request the front end's loop ends on.
#include "platform/device/Quit.h"

#include <gtest/gtest.h>

namespace {

TEST(Quit, ARequestStaysUntilCleared) {
    device::ClearQuitRequest();
    EXPECT_FALSE(device::QuitRequested());
    device::RequestQuit();
    device::RequestQuit();
    EXPECT_TRUE(device::QuitRequested());
    device::ClearQuitRequest();
    EXPECT_FALSE(device::QuitRequested());
}

}  // namespace
