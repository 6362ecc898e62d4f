/*
 * Checks form encoding one value at a time and then as whole name=value lists, where an empty
 * value keeps its "=" and an empty form gives an empty string.
 */
#include <gtest/gtest.h>

#include "platform/net/Form.h"

TEST(Form, EscapesEverythingThatMeansSomethingInAForm) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // Escaping works on UTF-8 bytes, so each of the two letters in the last row becomes two
    // escapes.
    const Case cases[] = {
        {"", ""},
        {"useKestrovan", "useKestrovan"},
        {"a-b_c.d*e", "a-b_c.d*e"},
        {"Ann Lee", "Ann+Lee"},
        {"a&b=c+d%e", "a%26b%3Dc%2Bd%25e"},
        {"x;y\n", "x%3By%0A"},
        {"~/?#", "%7E%2F%3F%23"},
        {"Đà", "%C4%90%C3%A0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(net::FormEncode(c.text), c.encoded);
    }
    EXPECT_EQ(net::EncodeForm({{"table", "useKestrovan"}, {"name", "A B"}, {"empty", ""}}),
              "table=useKestrovan&name=A+B&empty=");
    EXPECT_EQ(net::EncodeForm({}), "");
}
