// The ranking-list answer and the score forms as the score server sees them.
#include <gtest/gtest.h>

#include "online/RankingList.h"

namespace {

// A plain copy of a list entry with a defaulted comparison, so whole lists can be compared at
// once. The line is part of it, so a wrong count of lines fails even when the names and scores
// agree.
struct Row {
    std::size_t line;
    std::string name, avatar, scoreText;
    int score;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const online::RankingList& list) {
    std::vector<Row> rows;
    for (const auto& e : list.entries)
        rows.push_back({e.line, e.name, e.avatar, e.scoreText, e.score});
    return rows;
}

}  // namespace

// A malformed line ends the reading but keeps the entries before it, and complete tells the two
// endings apart. In "Ann;Null;500\nBob;Null\nCid;Null;300" Bob has two fields, so Ann alone
// remains, Cid is not taken although the line is good, and complete is false.
TEST(RankingList, LinesBecomeEntriesUntilTheFirstMalformedOne) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<Row> rows;
        bool complete;
    };
    const Case cases[] = {
        {"no list", "null", {}, true},
        {"empty body", "", {}, true},
        {"null with a line feed is a broken line", "null\n", {}, false},
        {"two lines and a final line feed",
         "Ann;Null;500\nBob;http://pics/b.png;400\n",
         {{0, "Ann", "Null", "500", 500}, {1, "Bob", "http://pics/b.png", "400", 400}},
         true},
        {"an empty line still counts",
         "Ann;Null;500\n\nBob;Null;400",
         {{0, "Ann", "Null", "500", 500}, {2, "Bob", "Null", "400", 400}},
         true},
        {"extra fields are ignored", "Ann;Null;500;x;y", {{0, "Ann", "Null", "500", 500}}, true},
        {"empty name and picture", ";;0", {{0, "", "", "0", 0}}, true},
        {"a short line ends the list",
         "Ann;Null;500\nBob;Null\nCid;Null;300",
         {{0, "Ann", "Null", "500", 500}},
         false},
        {"a name alone ends the list", "Ann", {}, false},
        {"a bad score ends the list",
         "Ann;Null;500\nBob;Null;4x0\nCid;Null;300",
         {{0, "Ann", "Null", "500", 500}},
         false},
        {"a carriage return is not a digit", "Ann;Null;500\r\n", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const online::RankingList list = online::ParseRankingList(c.body);
        EXPECT_EQ(Rows(list), c.rows);
        EXPECT_EQ(list.complete, c.complete);
    }
}

TEST(RankingList, ScoresArePlainDigitsThatFitAnInt) {
    struct Case {
        const char* text;
        std::optional<int> score;
    };
    // The value decides, not the length: fourteen digits with leading zeros pass, while
    // 2147483648, one above the largest int, does not. The wide "５" is a digit to a reader, but
    // none of its UTF-8 bytes is an ASCII digit.
    const Case cases[] = {
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"00002147483647", 2147483647},
        {"2147483648", {}},
        {"99999999999", {}},
        {"", {}},
        {"-5", {}},
        {"+5", {}},
        {" 5", {}},
        {"5 ", {}},
        {"1.5", {}},
        {"1e3", {}},
        {"0x10", {}},
        {"５", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(online::ParseScore(c.text), c.score);
    }
}

TEST(ScoreForms, FieldsInOrderWithNullForEmptyValues) {
    // The empty avatar and country must go out as "Null", so the form has no empty value for them.
    // 1234.5 is exact in a float, so it is a true half and goes to the even 1234.
    online::ScorePost post{"dev-1", "Ann", "", 1234.5f, "", 1, 2, 3};
    EXPECT_EQ(online::ScorePostForm(post), (net::Form{{"table", "useKestrovan"},
                                                      {"idUser", "dev-1"},
                                                      {"name", "Ann"},
                                                      {"avatar", "Null"},
                                                      {"score", "1234"},
                                                      {"country", "Null"},
                                                      {"win", "1"},
                                                      {"lose", "2"},
                                                      {"fail", "3"}}));
    // The best score rounds halves to the even neighbour; a set avatar and country go unchanged.
    struct Case {
        float score;
        const char* sent;
    };
    // The two halves together fix the rule: rounding up would send 1235 for 1234.5, and cutting
    // off the fraction would send 1235 for 1235.5. A score of 0 is sent as "0", not as "Null".
    for (const Case& c :
         {Case{1234.5f, "1234"}, Case{1235.5f, "1236"}, Case{1234.6f, "1235"}, Case{0, "0"}}) {
        SCOPED_TRACE(c.sent);
        post.totalScore = c.score;
        post.avatar = "http://pics/a.png";
        post.country = "VN";
        const net::Form form = online::ScorePostForm(post);
        // Fields are read by position, counted from 0 in the order checked above: avatar 3, score
        // 4, country 5. A field added before them would shift these numbers.
        EXPECT_EQ(form[4].value, c.sent);
        EXPECT_EQ(form[3].value, "http://pics/a.png");
        EXPECT_EQ(form[5].value, "VN");
    }

    const net::Form list = {{"table", "useKestrovan"}, {"limit", "30"}};
    EXPECT_EQ(online::WorldListForm(), list);
    EXPECT_EQ(online::MultiplayerListForm(), list);
    net::Form country = list;
    // The country form is the common list with one more field at the end. An empty country is sent
    // as "Null", the same word the score post uses for it.
    country.push_back({"country", "Null"});
    EXPECT_EQ(online::CountryListForm(""), country);
    country.back().value = "US";
    EXPECT_EQ(online::CountryListForm("US"), country);
}

TEST(ScoreForms, OnlyExactlyDoneIsASuccessfulPost) {
    EXPECT_TRUE(online::IsPostDone("Done"));
    // The answer is compared whole, so a line feed, a space or another case already makes the post
    // a failure.
    for (const char* body : {"", "Done\n", "done", " Done", "Done.", "Error"})
        EXPECT_FALSE(online::IsPostDone(body)) << body;
}
