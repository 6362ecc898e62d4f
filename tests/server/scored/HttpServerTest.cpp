// The HTTP layer over a real socket: framing, keep-alive and pipelining, bounded heads and
// bodies, and the refusals a client sees before any script runs.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "ScoredTestSupport.h"

namespace scored::testing {
namespace {

// The limits are set low, a 1024-byte head and a 512-byte body, so a test can pass them with short
// requests.
class Http : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = OpenTestStore("sqlite");
        HttpLimits limits;
        limits.maxHeadBytes = 1024;
        limits.maxBodyBytes = 512;
        server_ = std::make_unique<TestServer>(*store_, TestServer::NoLimits(), limits);
    }
    std::string Send(const std::string& bytes) { return SendRaw(server_->Port(), bytes); }

    // The server works on this store and is declared after it, so it is destroyed first.
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(Http, PipelinedRequestsOnOneConnectionAreAnsweredInOrder) {
    const std::string post = FormOf({{"table", "tp"}, {"idUser", "d1"}, {"name", "Pia"}, {"score", "5"}});
    // Three requests go out in one write. The 8 bytes of "table=tp" run straight into "GET" with
    // no line break, so a body read one byte too long or too short would spoil the next request
    // line. The lower-case content-length checks that header names match in any case.
    const std::string raw =
        Send("POST /PostScoreKV.php HTTP/1.1\r\nContent-Length: " + std::to_string(post.size()) +
             "\r\nContent-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n\r\n" + post +
             "POST /GetScoreKV.php HTTP/1.1\r\ncontent-length: 8\r\n\r\ntable=tp"
             "GET /health HTTP/1.1\r\nConnection: close\r\n\r\n");
    // Each search starts with the blank line that ends a head, so it finds the start of a body,
    // and comparing positions compares the order of the answers. Pia's row also shows that the
    // post took effect before the list was read.
    const std::size_t done = raw.find("\r\n\r\nDone"), list = raw.find("\r\n\r\nPia;Null;5\n"),
                      health = raw.find("\r\n\r\nok");
    ASSERT_NE(done, std::string::npos) << raw;
    ASSERT_NE(list, std::string::npos) << raw;
    ASSERT_NE(health, std::string::npos) << raw;
    EXPECT_LT(done, list);
    EXPECT_LT(list, health);
    EXPECT_NE(raw.find("Connection: close"), std::string::npos);
}

TEST_F(Http, ExpectContinueGetsTheGoAheadBeforeTheBody) {
    // The 8 promised body bytes are never sent, so the interim answer must be all that comes back.
    const std::string raw = SendRaw(server_->Port(),
                                    "POST /GetScoreKV.php HTTP/1.1\r\nExpect: 100-continue\r\n"
                                    "Content-Length: 8\r\nConnection: close\r\n\r\n",
                                    300);
    EXPECT_EQ(raw, "HTTP/1.1 100 Continue\r\n\r\n") << "no answer before the body arrives";
}

TEST_F(Http, BadAndOversizedRequestsGetAClearRefusalAndTheConnectionCloses) {
    const std::string big(600, 'a');
    // Limits come first: 600 bytes is over the 512 allowed for a body, and a 1100-byte header is
    // over the 1024 for a head. A length too big for 64 bits still counts as too large (413),
    // while a negative one or two that disagree are malformed (400). A chunked body carries no
    // Content-Length, hence 411.
    const std::vector<std::pair<std::string, int>> cases = {
        {"POST /PostScoreKV.php HTTP/1.1\r\nContent-Length: 600\r\n\r\n" + big, 413},
        {"POST /PostScoreKV.php HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 413},
        {"GET /health HTTP/1.1\r\nX-Pad: " + std::string(1100, 'p') + "\r\n\r\n", 431},
        {"POST /PostScoreKV.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", 411},
        {"POST /PostScoreKV.php HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400},
        {"POST /PostScoreKV.php HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        {"GARBAGE\r\n\r\n", 400},
        {"GET health HTTP/1.1\r\n\r\n", 400},
        {"GET /health HTTP/2.0\r\n\r\n", 505},
        {"GET /health HTTP/1.1\r\n folded: header\r\n\r\n", 400},
    };
    for (const auto& [request, status] : cases) {
        SCOPED_TRACE(request.substr(0, 60));
        const Answer a = ParseAnswer(Send(request));
        EXPECT_EQ(a.status, status);
        // None of these requests asks to close, so the header is the server's own decision. After
        // a head or body it could not frame, it has no sure place where the next request would
        // begin.
        EXPECT_NE(a.headers.find("Connection: close"), std::string::npos);
    }
}

TEST_F(Http, ScriptsRefuseWhatTheyCannotRead) {
    const std::uint16_t port = server_->Port();
    EXPECT_EQ(Get(port, "/nothing.php").status, 404);
    EXPECT_EQ(Get(port, "/PostScoreKV.php").status, 400) << "a post with no form";
    // A refusal keeps the shape each script's client reads: the list script says "null", the post
    // script "Error".
    EXPECT_EQ(Get(port, "/GetScoreKV.php").body, "null");
    const Answer put =
        ParseAnswer(Send("PUT /GetScoreKV.php HTTP/1.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(put.status, 405);
    EXPECT_EQ(put.body, "null");
    const Answer json =
        ParseAnswer(Send("POST /PostScoreKV.php HTTP/1.1\r\nContent-Type: "
                         "application/json\r\nContent-Length: 2\r\nConnection: "
                         "close\r\n\r\n{}"));
    EXPECT_EQ(json.status, 415);
    EXPECT_EQ(json.body, "Error");
    // Forty fields, f0=1 to f39=1, come to 230 bytes, well under the 512-byte body limit, so size
    // is not what gets this form refused.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many.append("f").append(std::to_string(i)).append("=1&");
    EXPECT_EQ(Post(port, "/PostScoreKV.php", many).status, 400);
}

TEST_F(Http, HttpOneZeroClosesUnlessAskedToKeepAlive) {
    const std::string once = Send("GET /health HTTP/1.0\r\n\r\n");
    EXPECT_EQ(ParseAnswer(once).body, "ok");
    // The second request is already behind the first, so it is answered only if the HTTP/1.0
    // connection really stays open.
    const std::string kept = Send(
        "GET /health HTTP/1.0\r\nConnection: keep-alive\r\n\r\nGET /health HTTP/1.1\r\nConnection: "
        "close\r\n\r\n");
    EXPECT_NE(kept.find("Connection: keep-alive"), std::string::npos);
    // The search starts at offset 8, past the version that opens the first answer, so it lands on
    // the status line of the second.
    EXPECT_EQ(ParseAnswer(kept.substr(kept.find("HTTP/1.1", 8))).body, "ok");
}

TEST(RateLimit, AnAddressOverItsBurstIsToldToWaitUntilTokensComeBack) {
    auto store = OpenTestStore("sqlite");
    // Two tokens a second with room for three: the loop below empties the bucket, and the fourth
    // request is refused.
    ServiceSettings settings;
    settings.rateLimit = 2;
    settings.rateBurst = 3;
    TestServer server(*store, settings);
    const std::uint16_t port = server.Port();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Post(port, "/GetScoreKV.php", "table=t").status, 200);
    const Answer limited = Post(port, "/GetScoreKV.php", "table=t");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.body, "null");
    // The next token is half a second away, but Retry-After holds whole seconds, so it says 1.
    EXPECT_NE(limited.headers.find("Retry-After: 1"), std::string::npos);
    // A different script is refused too, so the bucket belongs to the address and not to the path.
    EXPECT_EQ(Post(port, "/PostScoreKV.php", "table=t&idUser=d&score=1").body, "Error");
    EXPECT_EQ(Get(port, "/health").status, 200) << "health checks are not counted";
    // The test moves the server's clock itself: 500 ms at 2 a second is one token. The next
    // request passes only because the refused ones before it cost nothing, and the one after finds
    // the bucket empty again.
    server.Clock().monotonicMs += 500;  // one token back
    EXPECT_EQ(Post(port, "/GetScoreKV.php", "table=t").status, 200);
    EXPECT_EQ(Post(port, "/GetScoreKV.php", "table=t").status, 429);
}

TEST(ShareLink, ServesTheIconAndSendsPlayersOnlyWhereConfigured) {
    auto store = OpenTestStore("sqlite");
    TestServer page(*store);
    const Answer icon = Get(page.Port(), "/Others/Icons/IconKestrovan.png");
    ASSERT_EQ(icon.status, 200);
    EXPECT_NE(icon.headers.find("image/png"), std::string::npos);
    int w = 0, h = 0, channels = 0;
    // Decoding the image, rather than trusting its type header, shows that binary data with zero
    // bytes comes through whole. The 4 asks for RGBA pixels whatever the file holds.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(icon.body.data()),
                                            int(icon.body.size()), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    stbi_image_free(pixels);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 128);
    const Answer own = Get(page.Port(), "/Others/ChangeLink.php?index=0");
    EXPECT_EQ(own.status, 200);
    EXPECT_NE(own.body.find("<title>Kestrovan Dash</title>"), std::string::npos);
    EXPECT_NE(own.body.find("Icons/IconKestrovan.png"), std::string::npos);

    ServiceSettings settings = TestServer::NoLimits();
    settings.storeLink = "https://store.kestrovan.test/dash";
    TestServer redirect(*store, settings);
    // The address in the query must have no effect: the target comes from the settings alone. The
    // line end in the check below makes sure nothing is added to it.
    const Answer moved = Get(redirect.Port(), "/Others/ChangeLink.php?index=0&to=http://evil.test/");
    EXPECT_EQ(moved.status, 302);
    EXPECT_NE(moved.headers.find("Location: https://store.kestrovan.test/dash\r\n"), std::string::npos);
}

}  // namespace
}  // namespace scored::testing
