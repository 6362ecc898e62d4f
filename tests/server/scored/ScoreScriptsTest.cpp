// The score scripts as the game and the PHP deployment before us see them, over a loopback
// socket, on both back ends: the same cases run on an SQLite file and on PostgreSQL.
#include <gtest/gtest.h>

#include <random>

#include "ScoredTestSupport.h"

namespace scored::testing {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Each case runs once per back end, named by GetParam(). The helpers go through HTTP and hand back
// just the body, so the expectations are the exact text a client receives: one name;avatar;value
// line per player, or the word null for an empty list.
class ScoreScripts : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        store_ = OpenTestStore(GetParam());
        // With a null store, GTEST_SKIP returns from SetUp before server_ exists; gtest then
        // leaves the case's body out, so no helper touches the null server_.
        if (!store_)
            GTEST_SKIP() << "PostgreSQL is not installed (initdb not found under /usr/lib/postgresql)";
        server_ = std::make_unique<TestServer>(*store_);
        // Each case has a table of its own, so one PostgreSQL serves them all.
        static int n = 0;
        // The process id keeps apart test programs that share one cluster through
        // KD_SCORED_PG_DIR, since each of them counts n from 1.
        table_ = "t" + std::to_string(++n) + "_" + std::to_string(::getpid());
    }

    std::string PostScore(const std::string& id, std::int64_t score, const std::string& name = "P",
                          const std::string& country = "XA", int win = 0, int lose = 0, int fail = 0,
                          const std::string& avatar = "Null") {
        return Post(Port(), "/PostScoreKV.php",
                    FormOf({{"table", table_},
                            {"idUser", id},
                            {"name", name},
                            {"avatar", avatar},
                            {"score", std::to_string(score)},
                            {"country", country},
                            {"win", std::to_string(win)},
                            {"lose", std::to_string(lose)},
                            {"fail", std::to_string(fail)}}))
            .body;
    }
    // An extra field replaces the default of the same name and is otherwise appended.
    // World({{"limit", "3"}}) thus sends one limit, 3 instead of 30, and not two competing ones.
    std::string List(const std::string& script, Fields extra = {}) {
        Fields f = {{"table", table_}, {"limit", "30"}};
        for (auto& e : extra) {
            bool replaced = false;
            for (auto& have : f)
                if (have.first == e.first) have.second = e.second, replaced = true;
            if (!replaced) f.push_back(e);
        }
        return Post(Port(), script, FormOf(f)).body;
    }
    std::string World(Fields extra = {}) { return List("/GetScoreKV.php", std::move(extra)); }
    std::string Country(const std::string& code) {
        return List("/GetScoreCountryKV.php", {{"country", code}});
    }
    std::string Multiplayer() { return List("/GetDataMultiplayerKV.php"); }
    std::uint16_t Port() const { return server_->Port(); }

    // Members are destroyed in reverse order, so server_ goes before the store it holds a
    // reference to. Keep store_ declared first.
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<TestServer> server_;
    std::string table_;
};

TEST_P(ScoreScripts, EmptyTableListsAreNull) {
    // Nothing has been posted to table_ yet, so this also covers reading a table name the store
    // has not met.
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Country("XA"), "null");
    EXPECT_EQ(Multiplayer(), "null");
}

TEST_P(ScoreScripts, OnePlayerPerDeviceKeepsTheBestScoreAndTheLatestNameAndAvatar) {
    const std::string pic = "http://avatars.kestrovan.test/p/0123.jpg";
    EXPECT_EQ(PostScore("dev-a", 500, "Ann"), "Done");
    EXPECT_EQ(PostScore("dev-a", 300, "Ann"), "Done");
    EXPECT_EQ(World(), "Ann;Null;500\n");
    PostScore("dev-a", 800, "Anna", "XA", 0, 0, 0, pic);
    // The low score 10 leaves the best at 800, yet the name and avatar of this post still replace
    // the stored ones.
    PostScore("dev-a", 10, "Annie", "XA", 0, 0, 0, "");
    EXPECT_EQ(World(), "Annie;Null;800\n") << "an empty avatar is stored as Null";
    PostScore("dev-a", 10, "Anna", "XA", 0, 0, 0, pic);
    EXPECT_EQ(Country("XA"), "Anna;" + pic + ";800\n");
}

// Bob's two posts add up to 1 + 2 = 3 wins, which puts him below Cy's 5 although his score is
// higher; the value shown in this list is wins, not score.
TEST_P(ScoreScripts, RaceCountersAreAddedAndRankTheTwoPlayerList) {
    PostScore("dev-b", 50, "Bob", "XA", 1, 2, 1);
    PostScore("dev-b", 40, "Bob", "XA", 2);
    PostScore("dev-c", 40, "Cy", "XA", 5);
    PostScore("dev-d", 900, "Di", "XA", 0, 3, 0);  // no win: not on the list
    EXPECT_EQ(Multiplayer(), "Cy;Null;5\nBob;Null;3\n");
}

TEST_P(ScoreScripts, ListsAreBestFirstAndCutAtTheLimit) {
    for (auto [name, score] : {std::pair{"Cat", 100}, {"Dan", 900}, {"Eve", 500}, {"Fay", 300}})
        PostScore(std::string("dev-") + name, score, name, "XD");
    EXPECT_EQ(World({{"limit", "3"}}), "Dan;Null;900\nEve;Null;500\nFay;Null;300\n");
    // A missing, unreadable or non-positive limit means 30; more than 100 means 100.
    for (const char* limit : {"", "abc", "0", "-5", "1.5"}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(World({{"limit", limit}}), "Dan;Null;900\nEve;Null;500\nFay;Null;300\nCat;Null;100\n");
    }
    // Scores run from 1000 to 1109, all above the four earlier players, so the 100 lines kept are
    // all from this loop and the first is 1109.
    for (int i = 0; i < 110; ++i)
        PostScore("many-" + std::to_string(i), 1000 + i, "M", "XM");
    const std::string big = World({{"limit", "1000"}});
    EXPECT_EQ(std::count(big.begin(), big.end(), '\n'), 100);
    EXPECT_EQ(big.substr(0, 11), "M;Null;1109");
}

TEST_P(ScoreScripts, CountryListsHoldOnlyTheirCountryAndAMissingCountryIsNull) {
    PostScore("dev-g", 700, "Gus", "XE");
    // An empty country is stored as Null, so Hal shares a list with Ivo, who sent Null outright.
    // Asking for an empty country reads that same list.
    PostScore("dev-h", 600, "Hal", "");
    PostScore("dev-i", 650, "Ivo", "Null");
    EXPECT_EQ(Country("XE"), "Gus;Null;700\n");
    EXPECT_EQ(Country("Null"), "Ivo;Null;650\nHal;Null;600\n");
    EXPECT_EQ(Country(""), "Ivo;Null;650\nHal;Null;600\n");
    // A player who moves leaves the old country's list.
    PostScore("dev-g", 10, "Gus", "XF");
    // The score of 10 does not beat 700, but the country still changes, and the best score moves
    // with the player. Both lists have to reflect it, including XE, which was already read above.
    EXPECT_EQ(Country("XE"), "null");
    EXPECT_EQ(Country("XF"), "Gus;Null;700\n");
}

TEST_P(ScoreScripts, QuotesAndSqlInNamesAreStoredAndReturnedAsText) {
    const std::string name = "Ro'b\"ert%_\\ OR 1=1--";
    EXPECT_EQ(PostScore("x' OR '1'='1", 70, name, "X'--"), "Done");
    EXPECT_EQ(PostScore("dev-j", 60, "Robert'); DROP TABLE players;--", "X'--"), "Done");
    // Quotes, percent signs and backslashes come back untouched. The semicolons are gone from the
    // second name because a semicolon separates the fields of a line.
    EXPECT_EQ(Country("X'--"), "Ro'b\"ert%_\\ OR 1=1--;Null;70\nRobert') DROP TABLE players--;Null;60\n");
    EXPECT_EQ(Country("%"), "null") << "a LIKE pattern matches nothing";
    // The same quoted id must find its own row again: the score rises from 70 to 80 and no third
    // line appears.
    EXPECT_EQ(PostScore("x' OR '1'='1", 80, name, "X'--"), "Done");
    EXPECT_EQ(World(), "Ro'b\"ert%_\\ OR 1=1--;Null;80\nRobert') DROP TABLE players--;Null;60\n");
}

TEST_P(ScoreScripts, NamesAreCleanedSoEveryLineStaysWhole) {
    // Semicolon, newline and tab are removed, and the outer spaces are trimmed, since any
    // separator left in a name would split its line for the reader.
    PostScore("dev-k", 55, "  Jo;e\nX\t", "XG");
    // The limit counts characters, not bytes. The 32 characters kept take 35 bytes because each of
    // the three accented letters needs two, so a cut at 32 bytes would lose the end of the name.
    PostScore("dev-l", 54, "\xC3\xA9l\xC3\xA9onore-de-la-tr\xC3\xA9moille-du-bois-joli", "XG");
    // Neither FF nor a C3 without its second byte is valid UTF-8; those bytes are dropped and the
    // rest of the name is kept.
    PostScore("dev-m", 53, "bad\xFFutf8\xC3", "XG");
    EXPECT_EQ(Country("XG"),
              "JoeX;Null;55\n"
              "\xC3\xA9l\xC3\xA9onore-de-la-tr\xC3\xA9moille-du-bois;Null;54\n"  // 32 characters
              "badutf8;Null;53\n");
}

TEST_P(ScoreScripts, RefusedPostsAnswerErrorAndStoreNothing) {
    // The order matters: the edge case below reaches score as index 3 and win as index 5.
    const Fields good = {{"table", table_}, {"idUser", "dev-z"}, {"name", "Zed"}, {"score", "100"},
                         {"country", "XZ"}, {"win", "1"},        {"lose", "0"},   {"fail", "0"}};
    struct Case {
        const char* field;
        std::string value;
    };
    // Each case spoils one field of an otherwise good post, so a refusal can come from that field
    // alone. The lengths 33 and 129, and the values 10000001 and 1001, sit just past what is
    // accepted.
    const std::vector<Case> cases = {
        {"table", ""},         {"table", "bad-table"}, {"table", std::string(33, 'a')},
        {"idUser", ""},        {"idUser", "Null"},     {"idUser", std::string(129, 'd')},
        {"idUser", "a\nb"},    {"idUser", "\xFF\xFE"}, {"score", "12.5"},
        {"score", "007"},      {"score", "1e3"},       {"score", "99999999999999999999"},
        {"win", "one"},        {"lose", "--1"},        {"fail", "0x1"},
        {"score", "10000001"}, {"win", "1001"},        {"fail", "5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        Fields f = good;
        for (auto& [name, value] : f)
            if (name == c.field) value = c.value;
        const Answer a = Post(Port(), "/PostScoreKV.php", FormOf(f));
        EXPECT_EQ(a.status, 400);
        EXPECT_EQ(a.body, "Error");
    }
    // One accepted post would show up here, as the good form carries both a score and a win.
    EXPECT_EQ(World(), "null");
    EXPECT_EQ(Multiplayer(), "null");
    // At the bounds, and with empty numbers read as 0 and negatives as 0, the post goes in.
    Fields edge = good;
    edge[3].second = "10000000";
    edge[5].second = "1000";
    EXPECT_EQ(Post(Port(), "/PostScoreKV.php", FormOf(edge)).body, "Done");
    // The score of -40 is stored as 0 and still ranks in the world list, while -3 wins become 0
    // and keep this player off the two-player list.
    EXPECT_EQ(PostScore("dev-y", -40, "Neg", "XZ", -3), "Done");
    EXPECT_EQ(World(), "Zed;Null;10000000\nNeg;Null;0\n");
    EXPECT_EQ(Multiplayer(), "Zed;Null;1000\n");
}

TEST_P(ScoreScripts, AnImplausibleScoreNeverReplacesTheStoredBest) {
    PostScore("dev-q", 4000, "Quin");
    // Two billion still fits a signed 32-bit number, so it is the 10000000 bound that refuses it
    // and not a failure to read the digits.
    EXPECT_EQ(PostScore("dev-q", 2'000'000'000, "Quin"), "Error");
    EXPECT_EQ(World(), "Quin;Null;4000\n");
}

// The cached answers must always be what the database says, whatever order posts and
// reads come in: a random game of posts against every list, checked against the store.
TEST_P(ScoreScripts, CachedListsAlwaysMatchTheDatabase) {
    // The fixed seed gives the same numbers on each run, so a failing step can be reproduced.
    std::mt19937 random(7);
    const std::vector<std::string> countries = {"XA", "XB", "Null"};
    for (int step = 0; step < 400; ++step) {
        // Of ten outcomes, 0 to 3 post and each list gets two. Twelve players, scores below 50 and
        // limits of 1 to 4 are kept small so that ties and changes at the end of a list come up
        // often.
        const int what = int(random() % 10);
        const int limit = 1 + int(random() % 4);
        RankingQuery q;
        q.table = table_;
        q.limit = limit;
        std::string got;
        if (what < 4) {
            const int player = int(random() % 12);
            PostScore("dev-" + std::to_string(player), std::int64_t(random() % 50),
                      "N" + std::to_string(random() % 3), countries[random() % 3], int(random() % 2));
            continue;
        } else if (what < 6) {
            q.kind = RankingKind::world;
            got = World({{"limit", std::to_string(limit)}});
        } else if (what < 8) {
            q.kind = RankingKind::country;
            q.country = countries[random() % 3];
            got = List("/GetScoreCountryKV.php", {{"limit", std::to_string(limit)}, {"country", q.country}});
        } else {
            q.kind = RankingKind::multiplayer;
            got = List("/GetDataMultiplayerKV.php", {{"limit", std::to_string(limit)}});
        }
        // Exact, ties included: a post that reaches a list's last value drops the list, so a
        // reordering among equal values never outlives a cached answer.
        const std::vector<RankingRow> want = store_->Ranking(q);
        // The expected rows are read straight from the store, past the server and its cache, and
        // rendered by RankingBody. No post runs between the two reads, so any difference comes
        // from a stale answer.
        ASSERT_EQ(got, RankingBody(want)) << "step " << step;
    }
    // If nothing had been cached, the comparisons above would say nothing about the cache.
    EXPECT_GT(server_->Service().Cache().Size(), 0u);
}

TEST_P(ScoreScripts, MissionAndChallengeOfTheDayChangeAtUtcMidnight) {
    const std::string m1 = Post(Port(), "/GetMissions.php", "table=MissionsVelk").body;
    const std::string c1 = Post(Port(), "/GetChallenge.php", "table=ChallengeVelk").body;
    EXPECT_EQ(m1.substr(0, 9), "20261225;");
    EXPECT_EQ(c1.substr(0, 9), "20261225;");
    // The test clock starts at midnight UTC: 86399 seconds later is 23:59:59 of the same day, and
    // one more second begins 20261226.
    server_->Clock().unixSeconds += 86399;
    EXPECT_EQ(Post(Port(), "/GetMissions.php", "table=MissionsVelk").body, m1);
    server_->Clock().unixSeconds += 1;
    const std::string m2 = Post(Port(), "/GetMissions.php", "table=MissionsVelk").body;
    EXPECT_EQ(m2.substr(0, 9), "20261226;");
    // The text after the date is compared on its own, because the date prefix alone would make the
    // two answers differ.
    EXPECT_NE(m2.substr(9), m1.substr(9));
}

// The generator uses the back end's name as the test suffix in place of an index.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreScripts, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scored::testing
