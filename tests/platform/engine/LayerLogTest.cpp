// The one log path: every layer's lines reach the same sink in order with their prefixes, long
// lines arrive whole, a capture hands the sink back, and once-only faults can be seen again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/LayerLog.h"
#include "platform/engine/LogCapture.h"

namespace {

TEST(LayerLog, EveryLayerWritesToTheOneSinkInOrder) {
    LogCapture outer;
    {
        LogCapture log;
        render::LogError("no context (%d)", 7);
        engine::Log("Banner: Đã load xong");
        store::LogError.Line("could not write settings.db");
        device::LogOpenAddress("refused \"%s\"", "ftp://x");
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"render: no context (7)", "Banner: Đã load xong",
                                                         "settings store: could not write settings.db",
                                                         "open address: refused \"ftp://x\""}));
    }
    // The inner capture put the outer one back, so nothing was lost to standard error.
    physics::LogError("after");
    EXPECT_EQ(outer.lines(), (std::vector<std::string>{"physics: after"}));
}

TEST(LayerLog, ALongLineIsNotCut) {
    LogCapture log;
    const std::string report(5000, 'x');
    text::LogError("%s|end", report.c_str());
    engine::Logf("%s|end", report.c_str());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "text: " + report + "|end");
    EXPECT_EQ(log.lines()[1], report + "|end");
}

TEST(LayerLog, AOnceFlagFiresAgainOnlyAfterForgetting) {
    engine::OnceFlag flag;
    EXPECT_TRUE(flag.First());
    EXPECT_FALSE(flag.First());
    engine::ForgetLoggedOnce();
    EXPECT_TRUE(flag.First());
    EXPECT_FALSE(flag.First());
}

}  // namespace
