// The readers of the Graph server's answers on bodies a server might really send: members of
// the wrong type read as missing (a quoted pace once threw out of the login's answer handler and
// ended the game), paces are bounded, and ids come as text whether sent as text or as a number.
#include <gtest/gtest.h>

#include "platform/sdk/social/GraphAnswers.h"

namespace {

using social::LoginStatusAnswer;

TEST(GraphAnswers, TheDeviceLoginTakesItsCodesAndBoundsItsPaceWhateverTheTypes) {
    struct Case {
        const char* body;
        float interval, expiresIn;
    };
    // A missing interval or expiry becomes 5 or 300 seconds, and so does a quoted number or a
    // null: `"2"` gives 5, not 2. Numbers are held to 1 to 60 for the interval and 1 to 1800 for
    // the expiry. 1e300 is beyond what a float can hold, so that bound has to work on the wider
    // value.
    const Case cases[] = {
        {R"({"code":"d","user_code":"U","verification_uri":"http://x/device","interval":2,"expires_in":90})",
         2, 90},
        {R"({"code":"d","user_code":"U","verification_uri":"http://x/device"})", 5, 300},
        {R"({"code":"d","user_code":"U","verification_uri":"http://x/device","interval":"2","expires_in":null})",
         5, 300},
        {R"({"code":"d","user_code":"U","verification_uri":"http://x/device","interval":0.01,"expires_in":-5})",
         1, 1},
        {R"({"code":"d","user_code":"U","verification_uri":"http://x/device","interval":1e300,"expires_in":1e9})",
         60, 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::string error;
        const auto answer = social::ReadDeviceLogin(c.body, error);
        // The checks below dereference the answer, so a missing one has to end the test here.
        ASSERT_TRUE(answer) << error;
        EXPECT_EQ(answer->deviceCode, "d");
        EXPECT_EQ(answer->userCode, "U");
        EXPECT_EQ(answer->verificationUri, "http://x/device");
        EXPECT_EQ(answer->interval, c.interval);
        EXPECT_EQ(answer->expiresIn, c.expiresIn);
    }
    // Unlike the paces, the three texts have no fallback: an absent address or a code sent as an
    // array rejects the whole answer, just as an empty, cut-off or non-object body does.
    for (const char* body : {"", "[1]", "{", R"({"code":"d","user_code":"U"})",
                             R"({"code":"d","user_code":["U"],"verification_uri":"http://x/device"})"}) {
        // Fresh for each body, so a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(social::ReadDeviceLogin(body, error)) << body;
        EXPECT_FALSE(error.empty()) << body;
    }
}

TEST(GraphAnswers, TheLoginStatusIsATokenAWaitADeclineOrAFailureWithTheServersWords) {
    struct Case {
        const char* body;
        LoginStatusAnswer::Kind kind;
        const char* text;
    };
    // An object with neither token nor error counts as still waiting. A numeric message is passed
    // on as text, 7 as `7`, and an error without a usable message becomes the plain word `error`.
    // In the `true`/`false` case the token has the wrong type and reads as missing, which leaves
    // the error to decide.
    const Case cases[] = {
        {R"({"access_token":"t-1"})", LoginStatusAnswer::token, "t-1"},
        {R"({"error":{"message":"authorization_pending"}})", LoginStatusAnswer::pending, ""},
        {R"({})", LoginStatusAnswer::pending, ""},
        {R"({"error":"access_denied"})", LoginStatusAnswer::declined, ""},
        {R"({"error":{"message":"expired_token"}})", LoginStatusAnswer::failed, "expired_token"},
        {R"({"error":{"message":7}})", LoginStatusAnswer::failed, "7"},
        {R"({"error":{"code":1}})", LoginStatusAnswer::failed, "error"},
        {R"({"error":true,"access_token":false})", LoginStatusAnswer::failed, "error"},
        {"not json", LoginStatusAnswer::failed, "the login answer is not a JSON object"},
    };
    for (const Case& c : cases) {
        const LoginStatusAnswer answer = social::ReadLoginStatus(c.body);
        EXPECT_EQ(answer.kind, c.kind) << c.body;
        EXPECT_EQ(answer.text, c.text) << c.body;
    }
}

TEST(GraphAnswers, IdsAndPostsAreTextOrNumbersAndNothingElse) {
    EXPECT_EQ(social::ReadUserId(R"({"id":"100"})"), "100");
    // This is the largest unsigned 64-bit number. Passing through a double would round it up to
    // end in 616, so the match shows that the digits are kept exactly.
    EXPECT_EQ(social::ReadUserId(R"({"id":18446744073709551615})"), "18446744073709551615");
    EXPECT_EQ(social::ReadUserId(R"({"id":-3})"), "-3");
    // A fraction or an object is no id, and reads as empty text, the same result as a body that is
    // not an object.
    EXPECT_EQ(social::ReadUserId(R"({"id":1.5})"), "");
    EXPECT_EQ(social::ReadUserId(R"({"id":{"x":1}})"), "");
    EXPECT_EQ(social::ReadUserId("[]"), "");
    EXPECT_TRUE(social::ReadSharePosted(R"({"id":"100_1"})"));
    // Only a non-empty `id` counts as a post; an empty one, another member name or an empty body
    // does not.
    EXPECT_FALSE(social::ReadSharePosted(R"({"id":""})"));
    EXPECT_FALSE(social::ReadSharePosted(R"({"post_id":"1"})"));
    EXPECT_FALSE(social::ReadSharePosted(""));
}

}  // namespace
