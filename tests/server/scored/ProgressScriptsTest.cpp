// The progress scripts over a loopback socket on both back ends: versions that advance, a stale
// copy answered with the newer one, a recovery code that links a second device, and the input
// the server refuses.
#include <gtest/gtest.h>

#include "ScoredTestSupport.h"
#include "progress/ProgressRecord.h"
#include "scored/ProgressScripts.h"

namespace scored::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Both codes have the right form, five groups of four, and differ only in the first group, so any
// different answer comes from what the server has stored.
constexpr const char* kCode = "K7QM-2XH9-VT4B-NP8R-D3CW";
constexpr const char* kOtherCode = "ZZZZ-2XH9-VT4B-NP8R-D3CW";

// Each test gets its own score store, progress store and server, on the back end named by the
// parameter.
class ProgressScriptsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        store_ = OpenTestStore(GetParam());
        // The skip returns from SetUp at once and the test body does not run, so the members left
        // null are never used.
        if (!store_)
            GTEST_SKIP() << "PostgreSQL is not installed (initdb not found under /usr/lib/postgresql)";
        // The counter gives each test its own SQLite file and, together with the process id, its
        // own table name, such as p3_4711. Tests that share a PostgreSQL database therefore don't
        // see each other's accounts.
        static int n = 0;
        ++n;
        progressStore_ = GetParam() == "postgresql"
                             ? OpenPostgresProgressStore(PostgresConninfo())
                             : OpenSqliteProgressStore(TempDir() + "/progress-" + std::to_string(n) + ".db");
        // Limits() is virtual and called from SetUp, when the object is fully built, so a derived
        // fixture's override is used. A call from the constructor would get the base version.
        scripts_ = std::make_unique<ProgressScripts>(*progressStore_, Limits());
        server_ = std::make_unique<TestServer>(*store_);
        server_->Service().UseProgress(scripts_.get());
        table_ = "p" + std::to_string(n) + "_" + std::to_string(::getpid());
    }
    virtual ProgressSettings Limits() { return {0, 0}; }

    // The version sent is the one the device's copy is based on, 0 for none. The server's answer
    // carries the version now stored.
    Answer Write(const std::string& device, const std::string& code, std::int64_t version,
                 const progress::Record& record) {
        return Post(server_->Port(), "/ProgressKV.php",
                    FormOf({{"table", table_},
                            {"idUser", device},
                            {"code", code},
                            {"version", std::to_string(version)},
                            {"record", progress::ToText(record)}}));
    }
    Answer Recover(const std::string& device, const std::string& code) {
        return Post(server_->Port(), "/ProgressRecoverKV.php",
                    FormOf({{"table", table_}, {"idUser", device}, {"code", code}}));
    }

    // Members are destroyed in reverse order: first the server, then the scripts it points to,
    // then the stores. Keep this order, as the server is given only a raw pointer to the scripts.
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<ProgressStore> progressStore_;
    std::unique_ptr<ProgressScripts> scripts_;
    std::unique_ptr<TestServer> server_;
    std::string table_;
};

TEST_P(ProgressScriptsTest, VersionsAdvanceAStaleCopyGetsTheNewerOneAndARecoveredDeviceJoins) {
    progress::Record r;
    r.coin = 500;
    EXPECT_EQ(Write("dev-a", kCode, 0, r).body, "Done 1");
    r.coin = 700;
    EXPECT_EQ(Write("dev-a", kCode, 1, r).body, "Done 2");
    // The base version is behind, but the record equals the stored one, so the answer is Done and
    // not Conflict. A device that missed the first answer can simply send again.
    EXPECT_EQ(Write("dev-a", kCode, 1, r).body, "Done 2") << "the same write again is in already";

    // A second device knows the code only once it entered it.
    EXPECT_EQ(Write("dev-b", kCode, 2, r).body, "Refused");
    EXPECT_EQ(Recover("dev-b", "k7qm 2xh9 vt4b np8r d3cw").body, "Record 2\n" + progress::ToText(r))
        << "case and spaces do not matter";
    // A changed key makes this record differ from the stored one, so the stale write below can't
    // pass as a repeat. Based on 1 it gets version 2 back with its record; based on 2 it becomes
    // version 3, which in turn makes dev-a's copy stale.
    progress::Record b = r;
    b.key = 9;
    EXPECT_EQ(Write("dev-b", kCode, 1, b).body, "Conflict 2\n" + progress::ToText(r));
    EXPECT_EQ(Write("dev-b", kCode, 2, b).body, "Done 3");
    EXPECT_EQ(Write("dev-a", kCode, 2, r).body, "Conflict 3\n" + progress::ToText(b));

    // A well-formed code nobody has and plain nonsense get the same answer.
    EXPECT_EQ(Recover("dev-c", kOtherCode).body, "Unknown");
    EXPECT_EQ(Recover("dev-c", "not a code").body, "Unknown");
    // Only version 0 may open an account. Version 4 claims a history the server doesn't have.
    EXPECT_EQ(Write("dev-c", kOtherCode, 4, r).body, "Refused") << "an unknown code is no account";
    EXPECT_EQ(Write("dev-c", kOtherCode, 0, r).body, "Done 1") << "a new code starts an account";
}

TEST_P(ProgressScriptsTest, RefusedWritesAnswerErrorAndStoreNothing) {
    const std::string good = progress::ToText(progress::Record{});
    const auto replaced = [&](const std::string& line, const std::string& with) {
        std::string text = good;
        // If the line isn't in the record, find gives npos and replace throws, so a renamed field
        // fails the test instead of quietly posting a good record.
        const std::size_t at = text.find(line);
        return text.replace(at, line.size(), with);
    };
    struct Case {
        const char* what;
        Fields fields;
    };
    // Each case spoils one field and leaves the rest of the form good, so the refusal can only
    // come from that field. "No device" and "no version" send the field with an empty value; they
    // don't leave it out.
    const std::vector<Case> cases = {
        {"no device", {{"idUser", ""}}},
        {"device Null", {{"idUser", "Null"}}},
        {"long device", {{"idUser", std::string(129, 'd')}}},
        {"short code", {{"code", "K7QM-2XH9"}}},
        {"code outside the alphabet", {{"code", "K7QM-2XH9-VT4B-NP8R-D3C!"}}},
        {"no version", {{"version", ""}}},
        {"negative version", {{"version", "-1"}}},
        {"coins over the cap", {{"record", replaced("coin=0", "coin=2000000001")}}},
        {"negative keys", {{"record", replaced("key=0", "key=-5")}}},
        {"leading zero", {{"record", replaced("key=0", "key=05")}}},
        {"a level past the top", {{"record", replaced("levelMagnet=0", "levelMagnet=101")}}},
        {"volume 2", {{"record", replaced("volumeBG=1", "volumeBG=2")}}},
        {"sensitivity 101", {{"record", replaced("sensitivity=60", "sensitivity=101")}}},
        {"language of digits", {{"record", replaced("language=EN", "language=12")}}},
        {"a code with a quote", {{"record", replaced("heroUse=001", "heroUse=0'1")}}},
        {"an empty unlock", {{"record", replaced("heroUnlock=001", "heroUnlock=001;;002")}}},
        {"a field twice", {{"record", good + "coin=5\n"}}},
        {"an unknown field", {{"record", good + "gems=5\n"}}},
        {"a missing field", {{"record", replaced("coin=0\n", "")}}},
        {"too long", {{"record", good + std::string(5000, 'x')}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fields f = {
            {"table", table_}, {"idUser", "dev-z"}, {"code", kCode}, {"version", "0"}, {"record", good}};
        // Values are replaced in place. A name that isn't among the five fields above would change
        // nothing, and the good form would then be accepted.
        for (const auto& [name, value] : c.fields)
            for (auto& have : f)
                if (have.first == name) have.second = value;
        const Answer a = Post(server_->Port(), "/ProgressKV.php", FormOf(f));
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body, "Error");
    }
    // The code would be known if even one of the writes above had opened an account.
    EXPECT_EQ(Recover("dev-z", kCode).body, "Unknown");
}

// Five tries at once, with a refill so slow that none comes back while the test runs, so the sixth
// is refused whatever the code.
class ProgressCodeLimit : public ProgressScriptsTest {
    ProgressSettings Limits() override { return {0.001, 5}; }
};

TEST_P(ProgressCodeLimit, AClientAddressTriesOnlyAFewCodes) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Recover("dev-g", kOtherCode).body, "Unknown");
    const Answer a = Recover("dev-g", kOtherCode);
    EXPECT_EQ(a.status, 429);
}

// The parameter picks the back end and also ends the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ProgressScriptsTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
// A derived fixture is a suite of its own: this runs the code limit test and doesn't repeat the
// ones written for the base.
INSTANTIATE_TEST_SUITE_P(Backends, ProgressCodeLimit, ::testing::Values("sqlite"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scored::testing
