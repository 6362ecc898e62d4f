// The master's name list: ordinary names read as plain ";"-joined text, and a name holding
// ";" or "\" stays one entry on the other device.
#include <gtest/gtest.h>

#include "platform/rooms/NameList.h"

namespace {

using rooms::JoinNameList;
using rooms::SplitNameList;
using Names = std::vector<std::string>;

TEST(NameList, JoinsAndSplitsBackToTheSameNames) {
    struct Case {
        Names names;
        std::string text;
    };
    const Case cases[] = {
        {{"Ann", "Bob"}, "Ann;Bob"},
        {{"Ann"}, "Ann"},
        {{"A;nn", "Bob"}, "A\\;nn;Bob"},
        {{"back\\slash;", ""}, "back\\\\slash\\;;"},
        {{""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JoinNameList(c.names), c.text);
        EXPECT_EQ(SplitNameList(c.text), c.names);
    }
    EXPECT_EQ(JoinNameList({}), "");
    // Empty pieces are kept, as the lists the game already reads have them.
    EXPECT_EQ(SplitNameList("Ann;;Bob"), (Names{"Ann", "", "Bob"}));
}

}  // namespace
