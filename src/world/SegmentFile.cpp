/*
 * Reads the line-based text that defines segments and scenes and appends the results to a
 * SegmentFile. Parser::Run cuts the text into lines and words, and Line hands each line on by the
 * current state: block openings to Top, settings to Directive, lane rows to Row and through it to
 * ParseCell. A block is built up in a member and reaches the output only when it closes without a
 * mistake. Mistakes are gathered as messages with file and line, and reading goes on at the next
 * block. The symbol, look and code checks at the end are shared with the parser.
 */
#include "world/SegmentFile.h"

#include <string>

#include "platform/engine/TextScan.h"

namespace segments {

namespace {

namespace scan = engine::scan;

// Case matters: 'S' is a barrier and 's' a pickup. A letter added to either list is at once
// accepted by ParseCell and shown in its message. It must not be in both lists, nor be '.', '_',
// '+', '#' or a modifier sign, since those are taken before a symbol is looked up.
constexpr std::string_view kBarriers = "TMLHSAR";
constexpr std::string_view kPickups = "cksmjtxhbdyvpqlgro";
// The messages in Top spell these names out again, so a new look has to be added there too.
constexpr std::string_view kLooks[] = {"city", "harbour", "desert", "night", "snow", "bonus"};

// Splits a line at white space, with everything from '#' on dropped.
std::vector<std::string_view> Words(std::string_view line) {
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    return scan::Words(line);
}

// Printable, so a message never carries control bytes from a broken file.
std::string Shown(std::string_view word) {
    std::string out;
    for (char c : word.substr(0, 40)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7F) ? c : '?';
    }
    if (word.size() > 40) out += "...";
    return out;
}

// The match is exact, so "Yes" gives no value and the caller has to report it.
std::optional<bool> ParseYesNo(std::string_view word) {
    if (word == "yes") return true;
    if (word == "no") return false;
    return std::nullopt;
}

// The words match the enumerator names letter for letter, including the capitals inside them.
std::optional<TypeFalling> ParseFalling(std::string_view word) {
    if (word == "front") return TypeFalling::front;
    if (word == "back") return TypeFalling::back;
    if (word == "backScene") return TypeFalling::backScene;
    if (word == "policeCatch") return TypeFalling::policeCatch;
    return std::nullopt;
}

// Reads one cell; an empty result is the cell, otherwise the reason it is wrong.
std::string ParseCell(std::string_view text, Cell& cell) {
    // A cell is read from the outside in: first the coins after '+', then '_' for missing ground,
    // one symbol, and last the modifiers. For example "T~%50+c^" is barrier T with supportSkis,
    // percentShow 50 and an arc of coins. After an error the cell may be half filled and must not
    // be used.
    cell = Cell{};
    cell.text = std::string(text);
    // The last '+' splits the cell. In "T+c+c" the remaining text is "T+c", whose own '+' is then
    // refused as an unexpected modifier. cell.text keeps the whole word, while later messages show
    // only the part before the '+'.
    if (auto plus = text.rfind('+'); plus != std::string_view::npos) {
        const std::string_view coins = text.substr(plus + 1);
        text = text.substr(0, plus);
        if (coins != "c" && coins != "c^" && coins != "c*")
            return "cell '" + Shown(cell.text) + "': expected c, c^ or c* after '+'";
        // Looks past a leading '_' to find the symbol. "_T+c" therefore passes here and is refused
        // further down, where a barrier without ground gets its own message.
        const std::size_t at = !text.empty() && text[0] == '_' ? 1 : 0;
        if (at >= text.size() || KindOfSymbol(text[at]) != SymbolKind::barrier)
            return "cell '" + Shown(cell.text) +
                   "': '+' lays coins along a barrier; write the coins alone as c";
        cell.coinsWithBarrier = true;
        cell.arc = coins == "c^";
        cell.floating = coins == "c*";
    }
    std::size_t i = 0;
    if (i < text.size() && text[i] == '_') {
        cell.ground = false;
        ++i;
    }
    // A modifier sign is not taken as the symbol, so "_^" reaches the check for modifiers without
    // a barrier or pickup instead of being called an unknown cell.
    if (i < text.size() && text[i] != '^' && text[i] != '*' && text[i] != '~' && text[i] != '%' &&
        text[i] != '!' && text[i] != '/') {
        char c = text[i];
        if (c != '.' && KindOfSymbol(c) == SymbolKind::none)
            return "unknown cell '" + Shown(text) + "': expected '.', '_', a barrier (" +
                   std::string(kBarriers) + ") or a pickup (" + std::string(kPickups) + ")";
        cell.symbol = c;
        ++i;
    }
    const SymbolKind kind = KindOfSymbol(cell.symbol);
    if (kind == SymbolKind::none && i < text.size())
        return "cell '" + Shown(text) + "' has modifiers but no barrier or pickup";
    if (kind == SymbolKind::barrier && !cell.ground)
        return "cell '" + Shown(text) + "': a barrier needs ground under it";
    // Modifiers may come in any order, except that '/' takes everything after it and so has to be
    // last. A repeated '%' or '!' replaces the earlier value.
    while (i < text.size()) {
        char c = text[i++];
        switch (c) {
            case '^':
            case '*':
                // A barrier's coins get their arc or height from the part after '+', so "T+c^" is
                // right and "T^+c" is refused.
                if (kind != SymbolKind::pickup || cell.coinsWithBarrier)
                    return "cell '" + Shown(text) + "': '" + c + "' is for pickups only";
                (c == '^' ? cell.arc : cell.floating) = true;
                if (cell.arc && cell.floating)
                    return "cell '" + Shown(text) + "': a pickup is on an arc or at flight height, not both";
                break;
            case '~':
                if (kind != SymbolKind::barrier)
                    return "cell '" + Shown(text) + "': '~' is for barriers only";
                cell.supportSkis = true;
                break;
            case '%': {
                // Takes just the digits, so another modifier can follow directly: in "T%50~" the
                // value is 50 and '~' is read next.
                std::size_t start = i;
                while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                    ++i;
                auto value = scan::Whole<int>(text.substr(start, i - start), 0, 100);
                if (!value) return "cell '" + Shown(text) + "': expected a percentage 0..100 after '%'";
                cell.percentShow = *value;
                break;
            }
            case '!': {
                std::size_t start = i;
                // The name runs up to the next '/', '%' or '~'. In "T!back%50/M" it is "back", and
                // the percentage and the alternative are then read as usual.
                while (i < text.size() && text[i] != '/' && text[i] != '%' && text[i] != '~')
                    ++i;
                if (kind != SymbolKind::barrier)
                    return "cell '" + Shown(text) + "': '!' is for barriers only";
                auto falling = ParseFalling(text.substr(start, i - start));
                if (!falling)
                    return "cell '" + Shown(text) +
                           "': expected front, back, backScene or policeCatch after '!'";
                cell.typeFalling = falling;
                break;
            }
            case '/': {
                std::string_view alt = text.substr(i);
                // Moving to the end stops the loop after this case, so signs such as '%' after the
                // '/' count as alternatives and are refused as unknown.
                i = text.size();
                if (alt.empty()) return "cell '" + Shown(text) + "': expected an alternative after '/'";
                if (cell.symbol == 'c')
                    return "cell '" + Shown(text) +
                           "': coins take no alternative (give the coins as another cell's)";
                bool allPickups = true;
                for (char a : alt) {
                    SymbolKind k = KindOfSymbol(a);
                    if (k == SymbolKind::none)
                        return "cell '" + Shown(text) + "': unknown alternative '" +
                               Shown(std::string_view(&a, 1)) + "'";
                    allPickups = allPickups && k == SymbolKind::pickup;
                }
                // One symbol of either kind is fine, and several must all be pickups: "k/sm"
                // passes, "T/MH" and "k/sM" do not.
                if (alt.size() > 1 && !allPickups)
                    return "cell '" + Shown(text) + "': an alternative is one barrier, or pickups only";
                if (alt.size() > 8) return "cell '" + Shown(text) + "': at most 8 pickups in an alternative";
                cell.alternative = std::string(alt);
                break;
            }
            default:
                return "cell '" + Shown(text) + "': unexpected '" + Shown(std::string_view(&c, 1)) + "'";
        }
    }
    return {};
}

// Reads one text from start to end. The members hold the block being built, and state_ tells which
// of them is in use.
class Parser {
public:
    Parser(std::string_view fileName, SegmentFile& out) : file_(fileName), out_(out) {}

    void Run(std::string_view text) {
        std::size_t pos = 0;
        // The bound includes text.size(), so text that is empty or ends in a newline yields one
        // last empty line, which Line ignores. substr is still valid at that position, and the
        // missing newline then ends the loop.
        while (pos <= text.size()) {
            std::size_t nl = text.find('\n', pos);
            std::string_view line =
                text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
            // Counted before the line is handled, so messages number lines from 1.
            ++lineNo_;
            Line(Words(line));
            if (nl == std::string_view::npos) break;
            pos = nl + 1;
        }
        // A segment has no closing word of its own, so the last one is stored only by this call.
        Finish();
    }

private:
    // top is between blocks, segment takes settings, rows takes lane rows inside a segment, scene
    // collects codes, and skipping drops lines until a word that opens a block.
    enum class State { top, segment, rows, scene, skipping };

    void Error(int line, std::string message) {
        out_.errors.push_back({std::string(file_), line, std::move(message)});
    }

    // A mistake inside a block throws the block away; the lines up to the next block are skipped.
    void Reject(std::string message) {
        // Later lines of the rejected block raise no further messages. The half-built segment or
        // scene stays in its member but is never stored, because closing needs the matching state,
        // and the next block overwrites it.
        Error(lineNo_, std::move(message));
        state_ = State::skipping;
    }

    static bool IsTopKeyword(std::string_view w) { return w == "segment" || w == "scene" || w == "look"; }

    // The order of the tests matters. Rows and scenes come first because their lines are data, not
    // settings. The block keywords come before the skipping test, since they are the way out of
    // skipping.
    void Line(const std::vector<std::string_view>& w) {
        if (w.empty()) return;
        if (state_ == State::rows) {
            if (w[0] == "end" && w.size() == 1) {
                // Goes back to the segment, not to top, so settings may also follow the rows.
                state_ = State::segment;
                return;
            }
            if (IsTopKeyword(w[0])) {
                // Reported at the line of 'rows', where the open block began, not at the keyword
                // that revealed it.
                Error(rowsLine_, "segment " + segment_.code + ": rows not closed with 'end'");
                // Keeps CloseSegment below from storing the unfinished segment. The keyword itself
                // is still handled further down and opens its own block.
                state_ = State::skipping;
            } else {
                Row(w);
                return;
            }
        }
        // Only the first word of a line is tested, so a code spelled like a block keyword cannot
        // start a line within a scene.
        if (state_ == State::scene && IsTopKeyword(w[0])) {
            Error(scene_.line, "scene " + std::to_string(scene_.index) + ": not closed with 'end'");
            state_ = State::skipping;
        }
        if (state_ == State::scene) {
            if (w[0] == "end" && w.size() == 1) {
                CloseScene();
                return;
            }
            // Codes may be spread over several lines. Their order and repeats are kept.
            for (std::string_view code : w) {
                if (!IsValidCode(code))
                    return Reject("scene " + std::to_string(scene_.index) + ": '" + Shown(code) +
                                  "' is not a segment code (letters, digits, '_', '-'; at most 16)");
                scene_.codes.emplace_back(code);
            }
            return;
        }
        if (IsTopKeyword(w[0])) {
            // Must run before Top, which overwrites segment_. A 'look' line ends an open segment
            // as well.
            CloseSegment();
            state_ = State::top;
            Top(w);
            return;
        }
        if (state_ == State::skipping) return;
        if (state_ == State::top)
            return Reject("expected 'segment', 'scene' or 'look', found '" + Shown(w[0]) + "'");
        Directive(w);
    }

    void Top(const std::vector<std::string_view>& w) {
        if (w[0] == "look") {
            if (w.size() != 2 || !IsKnownLook(w[1]))
                return Reject("expected 'look' and one of city, harbour, desert, night, snow, bonus");
            // Holds for the segments that follow. A segment copies the look when it opens, so a
            // later 'look' does not alter it. Scenes name their own.
            look_ = std::string(w[1]);
            return;
        }
        if (w[0] == "segment") {
            if (w.size() != 2 || !IsValidCode(w[1]))
                return Reject("expected 'segment' and a code (letters, digits, '_', '-'; at most 16)");
            segment_ = SegmentDef{};
            segment_.file = std::string(file_);
            segment_.line = lineNo_;
            segment_.code = std::string(w[1]);
            segment_.look = look_;
            // Without this, a length given for the previous segment would be compared with the
            // rows of this one.
            lengthGiven_.reset();
            state_ = State::segment;
            return;
        }
        // scene N LOOK KIND
        auto index = w.size() == 4 ? scan::Whole<int>(w[1]) : std::nullopt;
        // index is empty unless there are exactly four words, so testing it first keeps w[2] and
        // w[3] within the vector.
        if (!index || *index < 0 || *index > 99 || !IsKnownLook(w[2]) ||
            (w[3] != "normal" && w[3] != "bonus"))
            return Reject(
                "expected 'scene', a number 0..99, a look (city, harbour, desert, night, snow, bonus) and "
                "normal or "
                "bonus");
        scene_ = SceneDef{};
        scene_.file = std::string(file_);
        scene_.line = lineNo_;
        scene_.index = *index;
        scene_.look = std::string(w[2]);
        scene_.bonus = w[3] == "bonus";
        state_ = State::scene;
    }

    // Handles one setting of the open segment. Any mistake goes through Reject and costs the whole
    // segment, not just the setting.
    void Directive(const std::vector<std::string_view>& w) {
        const std::string what = "segment " + segment_.code + ": ";
        const std::string_view key = w[0];
        // Gives the single value after the keyword. When it returns nothing the segment is already
        // rejected, so callers just return without a second message.
        auto one = [&](std::string_view expected) -> std::optional<std::string_view> {
            if (w.size() == 2) return w[1];
            Reject(what + "expected '" + std::string(key) + "' and " + std::string(expected));
            return std::nullopt;
        };
        auto yesNo = [&](bool& field) {
            auto v = one("yes or no");
            if (!v) return;
            if (auto b = ParseYesNo(*v))
                field = *b;
            else
                Reject(what + "expected '" + std::string(key) + "' and yes or no");
        };
        if (key == "rows") {
            if (w.size() != 1) return Reject(what + "'rows' stands alone on its line");
            // Looks at the rows gathered so far, which are complete here because a block must be
            // closed before another setting is read.
            if (!segment_.rows.empty()) return Reject(what + "a second 'rows' block");
            rowsLine_ = lineNo_;
            state_ = State::rows;
        } else if (key == "length") {
            auto v = one("a length in units");
            if (!v) return;
            auto f = scan::Real<float>(*v);
            if (!f || *f <= 0 || *f > kMaxRows * kRowLength)
                return Reject(what + "expected a length above 0 and at most " +
                              std::to_string(int(kMaxRows * kRowLength)));
            // Only remembered here, because the rows may come later; CloseSegment compares the
            // two.
            lengthGiven_ = *f;
        } else if (key == "percentRan") {
            auto v = one("a percentage 0..100");
            if (!v) return;
            auto n = scan::Whole<int>(*v);
            if (!n || *n < 0 || *n > 100)
                return Reject(what + "expected a percentage 0..100 after 'percentRan'");
            segment_.percentRan = *n;
        } else if (key == "ran") {
            if (w.size() < 2) return Reject(what + "expected 'ran' and at least one code");
            // Codes are appended, so several 'ran' lines add up.
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (!IsValidCode(w[i])) return Reject(what + "'" + Shown(w[i]) + "' is not a segment code");
                segment_.ran.emplace_back(w[i]);
            }
        } else if (key == "menu") {
            yesNo(segment_.menu);
        } else if (key == "tunnel") {
            yesNo(segment_.tunnel);
        } else if (key == "dressing") {
            yesNo(segment_.dressing);
        } else if (key == "walls") {
            auto v = one("both, left, right or none");
            if (!v) return;
            if (*v == "both")
                segment_.walls = Walls::both;
            else if (*v == "left")
                segment_.walls = Walls::left;
            else if (*v == "right")
                segment_.walls = Walls::right;
            else if (*v == "none")
                segment_.walls = Walls::none;
            else
                Reject(what + "expected 'walls' and both, left, right or none");
        } else if (key == "ground") {
            auto v = one("solid or tiles");
            if (!v) return;
            if (*v == "solid" || *v == "tiles")
                segment_.tiles = *v == "tiles";
            else
                Reject(what + "expected 'ground' and solid or tiles");
        } else if (key == "speedMove") {
            auto v = one("a speed");
            if (!v) return;
            auto f = scan::Real<float>(*v);
            // The sign is kept and both limits are allowed: -5 passes, 5.1 does not.
            if (!f || std::fabs(*f) > 5)
                return Reject(what + "expected a speed between -5 and 5 after 'speedMove'");
            segment_.speedMove = *f;
        } else if (key == "end") {
            return Reject(what + "'end' without 'rows'");
        } else {
            Reject(what + "unknown setting '" + Shown(key) +
                   "' (expected length, percentRan, ran, menu, walls, tunnel, dressing, ground, speedMove or "
                   "rows)");
        }
    }

    void Row(const std::vector<std::string_view>& w) {
        const std::string what = "segment " + segment_.code + ": ";
        if (w.size() != 3)
            return Reject(what + "a row has 3 cells (lanes -1 0 +1), found " + std::to_string(w.size()));
        // Tested before adding, so a segment never holds more than kMaxRows rows.
        if (int(segment_.rows.size()) >= kMaxRows)
            return Reject(what + "more than " + std::to_string(kMaxRows) + " rows");
        std::array<Cell, 3> row;
        // Index 0 is lane -1, 1 is lane 0 and 2 is lane +1. The first bad cell rejects the
        // segment, and the row is added only after all three are read.
        for (int lane = 0; lane < 3; ++lane)
            if (std::string reason = ParseCell(w[std::size_t(lane)], row[std::size_t(lane)]); !reason.empty())
                return Reject(what + reason);
        segment_.rows.push_back(std::move(row));
    }

    void CloseSegment() {
        // Does nothing when no segment is open or the current one was rejected, so callers need
        // not check first.
        if (state_ != State::segment) return;
        // Set before the checks so that the error returns also leave the parser between blocks.
        state_ = State::top;
        if (segment_.rows.empty())
            return Error(segment_.line, "segment " + segment_.code + ": no 'rows' block");
        const float fromRows = float(segment_.rows.size()) * kRowLength;
        // The given length is only a cross-check and may be left out. The tolerance absorbs float
        // rounding: a difference of 0.0005 passes, 0.01 is an error.
        if (lengthGiven_ && std::fabs(*lengthGiven_ - fromRows) > 1e-3f)
            return Error(segment_.line, "segment " + segment_.code + ": length " +
                                            Shown(std::to_string(*lengthGiven_)) + " does not match its " +
                                            std::to_string(segment_.rows.size()) + " rows (" +
                                            std::to_string(int(fromRows)) + " units)");
        // The stored length comes from the row count, never from the file's number, so it matches
        // the rows exactly.
        segment_.length = fromRows;
        // Leaves segment_ moved from. That is fine because the next 'segment' line assigns a fresh
        // one before anything is written to it.
        out_.segments.push_back(std::move(segment_));
    }

    // Reached only through 'end'. Unlike a segment, a scene is not closed by the next block or by
    // the end of the text.
    void CloseScene() {
        state_ = State::top;
        if (scene_.codes.empty())
            return Error(scene_.line, "scene " + std::to_string(scene_.index) + ": no codes");
        out_.scenes.push_back(std::move(scene_));
    }

    void Finish() {
        // Open rows or an open scene at the end of the text are errors, and that block is not
        // stored.
        if (state_ == State::rows)
            Error(rowsLine_, "segment " + segment_.code + ": rows not closed with 'end'");
        else if (state_ == State::scene)
            Error(scene_.line, "scene " + std::to_string(scene_.index) + ": not closed with 'end'");
        else
            CloseSegment();
        state_ = State::top;
    }

    // A view, so the name must outlive the parser; errors, segments and scenes take their own
    // copies.
    std::string_view file_;
    SegmentFile& out_;
    State state_ = State::top;
    int lineNo_ = 0;
    int rowsLine_ = 0;
    // Applies until the first 'look' line. Each text gets its own Parser, so a look does not carry
    // over from one file to the next.
    std::string look_ = "city";
    SegmentDef segment_;
    std::optional<float> lengthGiven_;
    SceneDef scene_;
};

}  // namespace

// '.' and any other character outside the two lists give none, which ParseCell relies on for cells
// without a barrier or pickup.
SymbolKind KindOfSymbol(char symbol) {
    if (symbol != '\0' && kBarriers.find(symbol) != std::string_view::npos) return SymbolKind::barrier;
    if (symbol != '\0' && kPickups.find(symbol) != std::string_view::npos) return SymbolKind::pickup;
    return SymbolKind::none;
}

bool IsKnownLook(std::string_view look) {
    for (std::string_view l : kLooks)
        if (l == look) return true;
    return false;
}

bool IsValidCode(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    for (char c : code)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::string ParseError::Text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

// Appends to out without clearing it, so several files can be gathered in one SegmentFile, with
// their errors side by side.
void ParseSegments(std::string_view text, std::string_view fileName, SegmentFile& out) {
    Parser(fileName, out).Run(text);
}

// For a single text: starts from an empty result. Check its errors as well, since good blocks are
// returned even when others failed.
SegmentFile ParseSegments(std::string_view text, std::string_view fileName) {
    SegmentFile out;
    ParseSegments(text, fileName, out);
    return out;
}

}  // namespace segments
