/*
 * Builds the request forms for the score server and reads its answers, keeping no state between
 * calls. The country form extends the world form, so a change to the shared fields reaches every
 * list request. For an answer, ParseRankingList walks the body line by line, SplitFields cuts each
 * line and ParseScore judges the third field.
 */
#include "online/RankingList.h"

#include <string>

#include "platform/engine/Math.h"

namespace online {
namespace {

std::string OrNull(std::string_view text) {
    return text.empty() ? std::string("Null") : std::string(text);
}

// Splits `line` at ';' into at most three fields; the count is the number of fields seen (up to 3).
int SplitFields(std::string_view line, std::string_view (&fields)[3]) {
    int count = 0;
    std::size_t start = 0;
    while (count < 3) {
        const std::size_t end = line.find(';', start);
        // "a;b;7;x" gives "a", "b" and "7" and drops the rest. "a;b;" still counts three fields,
        // the last one empty, while "a;b" counts two.
        fields[count++] = line.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return count;
}

}  // namespace

net::Form ScorePostForm(const ScorePost& post) {
    return {
        {"table", std::string(kScoreTable)},
        {"idUser", post.idUser},
        {"name", post.name},
        {"avatar", OrNull(post.avatar)},
        {"score", std::to_string(engine::RoundToInt(post.totalScore))},
        {"country", OrNull(post.country)},
        {"win", std::to_string(post.win)},
        {"lose", std::to_string(post.lose)},
        {"fail", std::to_string(post.fail)},
    };
}

net::Form WorldListForm() {
    return {{"table", std::string(kScoreTable)}, {"limit", std::string(kListLimit)}};
}

net::Form MultiplayerListForm() {
    return WorldListForm();
}

net::Form CountryListForm(std::string_view country) {
    net::Form form = WorldListForm();
    form.push_back({"country", OrNull(country)});
    return form;
}

bool IsPostDone(std::string_view body) {
    return body == "Done";
}

std::optional<int> ParseScore(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, so `value` never overflows: at 214748364 a next digit 7
        // passes, because (2147483647 - 7) / 10 is 214748364, but 8 lowers the limit to 214748363
        // and is refused.
        if (value > (2147483647 - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

RankingList ParseRankingList(std::string_view body) {
    RankingList list;
    // `complete` stays true here, which tells an empty ranking from one whose first line was bad.
    if (body.empty() || body == "null") return list;
    std::size_t line = 0;
    for (std::size_t start = 0; start <= body.size(); ++line) {
        const std::size_t end = body.find('\n', start);
        const std::string_view text =
            body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? body.size() + 1 : end + 1;
        if (text.empty()) continue;
        std::string_view fields[3];
        const std::optional<int> score =
            SplitFields(text, fields) == 3 ? ParseScore(fields[2]) : std::nullopt;
        // A carriage return after the score also lands here, since ParseScore takes digits only.
        if (!score) {
            list.complete = false;
            break;
        }
        list.entries.push_back(
            {line, std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), *score});
    }
    return list;
}

}  // namespace online
