/*
 * Checks the text form of a run proof in both directions, along with the base64 and compression
 * steps around it. A sample proof is encoded, wrapped in URL-safe base64, unwrapped and decoded,
 * and its replay is unpacked to the original text. Damaged copies of the same proof must be
 * refused with a reason, which the decoders pass back through an error string. Limits on field
 * length, compressed size and unpacked size are each tried on both sides or just past the edge.
 */
#include "sim/RunProof.h"

#include <gtest/gtest.h>

#include <vector>

namespace sim {
namespace {

// The user id and the name hold a space, a percent sign and a line break, characters that would
// upset a format of one "key value" line per field unless escaped. The avatar is empty on purpose,
// and the replay is stored compressed.
RunProof Sample() {
    RunProof p;
    p.build = std::string(BuildVersion());
    p.content = std::string(ContentHash());
    p.table = "useKestrovan";
    p.idUser = "dev 1;%x";
    p.name = "Sam\nNew";
    p.avatar = "";
    p.country = "FR";
    p.score = 9032;
    p.hash = 0x62e93bd50fb72a22;
    p.replay = CompressReplay("kestrovan-replay 1\nseed 7\nend 10\n");
    return p;
}

TEST(RunProof, EncodesAndDecodesEveryFieldThroughTheFormText) {
    const RunProof p = Sample();
    const std::string wire = EncodeBase64Url(EncodeProof(p));
    // No "+", "/" or "=" may appear, so the text can travel in a form or URL without further
    // escaping.
    EXPECT_EQ(wire.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    const auto bytes = DecodeBase64Url(wire);
    ASSERT_TRUE(bytes);
    std::string error;
    const auto back = DecodeProof(*bytes, {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->build, p.build);
    EXPECT_EQ(back->content, p.content);
    EXPECT_EQ(back->idUser, p.idUser);
    EXPECT_EQ(back->name, p.name);
    EXPECT_EQ(back->avatar, "");
    EXPECT_EQ(back->score, 9032);
    EXPECT_EQ(back->hash, p.hash);
    const auto text = DecompressReplay(back->replay, 1 << 20, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, "kestrovan-replay 1\nseed 7\nend 10\n");
}

TEST(RunProof, AFieldOfBytesThatAllNeedEscapingStillReadsBackUpToItsBound) {
    RunProof p = Sample();
    p.name = std::string(512, '\xff');  // three times as long once escaped
    std::string error;
    const auto back = DecodeProof(EncodeProof(p), {}, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name, p.name);
    // 512 escaped bytes take 1536 characters and just fit; this one more is past the bound.
    p.name += 'x';
    EXPECT_FALSE(DecodeProof(EncodeProof(p), {}, error));
    EXPECT_NE(error.find("name line is missing or too long"), std::string::npos) << error;
}

TEST(RunProof, Base64UrlRoundTripsEveryTailLengthAndRefusesOtherCharacters) {
    // Lengths 0 to 5 cover every remainder modulo 3. The last string needs its explicit length
    // because it starts with a zero byte.
    for (const std::string& bytes :
         std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\0\xff\x10\x80\x7f", 5)}) {
        const auto back = DecodeBase64Url(EncodeBase64Url(bytes));
        ASSERT_TRUE(back) << bytes;
        EXPECT_EQ(*back, bytes);
    }
    EXPECT_FALSE(DecodeBase64Url("ab+c"));
    EXPECT_FALSE(DecodeBase64Url("abcd="));
    EXPECT_FALSE(DecodeBase64Url("abcde"));  // a lone 6 bits is no byte
}

TEST(RunProof, RefusesBrokenProofsWithTheirReason) {
    const std::string good = EncodeProof(Sample());
    // Changes the first match in a copy of the good proof. The text must occur in it, since
    // replace throws when find has returned npos.
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Each reason is only a part of the expected message. A replay one byte short and one byte
    // long both contradict the size written on its line.
    const struct {
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"", "not a run proof"},
        {"kestrovan-proof 2\n", "not a run proof"},
        {good.substr(0, good.size() - 1), "its line says"},
        {good + "x", "its line says"},
        {replaced("score 9032", "score -5"), "score is not a whole number"},
        {replaced("score 9032", "score 12x"), "score is not a whole number"},
        {replaced("hash 62e9", "hash 62E9"), "hash is not 16 hex digits"},
        {replaced("content ", "content x"), "content hash"},
        {replaced("name ", "nome "), "expected a name line"},
        {replaced("idUser dev", "idUser d%4"), "broken escape"},
        {replaced("\nreplay ", "\nreplay 99999999999999999999999"), "replay size"},
        {good.substr(0, 40), "missing or too long"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeProof(c.bytes, {}, error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The same proof that decodes under the default limits is refused once its replay exceeds the
    // smaller one.
    ProofLimits small;
    small.maxCompressed = 8;
    std::string error;
    EXPECT_FALSE(DecodeProof(good, small, error));
    EXPECT_NE(error.find("over 8 bytes"), std::string::npos) << error;
}

TEST(RunProof, DecompressionStopsAtTheLimitAndRefusesDamagedFrames) {
    // A few kilobytes that unpack to 32 MB stop at the limit rather than filling the memory.
    const std::string bomb = CompressReplay(std::string(32 << 20, 'a'));
    ASSERT_LT(bomb.size(), 8192u);
    std::string error;
    EXPECT_FALSE(DecompressReplay(bomb, 1 << 20, error));
    EXPECT_NE(error.find("over 1048576 bytes"), std::string::npos) << error;
    // With room for 40 MB the same frame unpacks whole, so it was the limit and not damage that
    // stopped it above.
    const auto whole = DecompressReplay(bomb, 40 << 20, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_EQ(whole->size(), std::size_t(32 << 20));

    const std::string frame = CompressReplay("kestrovan-replay 1\nseed 7\nend 10\n");
    for (const std::string& bad :
         {std::string(), frame.substr(0, frame.size() - 3), frame + "zz", std::string("not zstd at all")}) {
        // Cleared each time, or the reason left by an earlier failure would satisfy the check
        // below.
        error.clear();
        EXPECT_FALSE(DecompressReplay(bad, 1 << 20, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace sim
