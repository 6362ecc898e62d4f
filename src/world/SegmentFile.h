// The text form of terrain segments and scene sequences, and its parser. A file holds any
// number of segments and scenes:
//
//   look harbour                  # the look of the segments below (city, harbour, desert, night, snow,
//   bonus) segment B03                   # a code: letters, digits, '_' or '-', up to 16 characters
//     length 20                   # optional: must equal 5 units per row
//     percentRan 25               # 0..100, chance that one of `ran` replaces this segment
//     ran B04 B05
//     menu no                     # may stand under the hero on the main menu (default yes)
//     walls both                  # side walls beside the outer lanes: both, left, right, none
//     tunnel yes                  # a roof, with tunnel start and end markers
//     dressing no                 # roadside dressing on both sides (default yes)
//     ground tiles                # bonus-road tiles that give way (default solid)
//     speedMove -0.25             # of the moving trains (M), per fixed step at game speed 1
//     rows                        # lanes -1 0 +1, far rows first, 5 units of z a row
//       T     .     c
//       R     L%50/k  c^
//     end
//   scene 0 city normal           # scene number, look, normal or bonus
//     A00 A01 A02                 # its code sequence, any number a line
//   end
//
// A cell is [_][symbol][modifiers][/alternative][+c[^*]]: '_' leaves the lane without ground, '.' is
// plain ground. Barriers: T train, M moving train (horn, lights), L low barrier (jump), H high
// barrier (roll), S slowing barrier, A barricade (always fatal), R ramp (never fatal).
// Pickups: c coin (two per cell), k key, s sneaker, m magnet, j jetpack, t trampoline,
// x score multiplier, h hoverboard, b score booster, d head start, y mystery box, v hoverbike,
// p balloon, q mission item, l challenge letter, g gate, r bonus-road entry, o bonus box.
// Modifiers: ^ on an arc (coins over a jump), * at flight height, %N shown N percent of the
// time, ~ the barrier has its own hoverboard handling, !front !back !backScene !policeCatch
// the crash kind of a barrier. An alternative is one barrier or pickup, or several pickups
// (a group), shown when the cell's own object is not. "+c" lays coins along a barrier's cell,
// "+c^" arcs them over it. Equal barrier cells in consecutive rows
// of a lane form one barrier (a train of several cars).
//
// '#' starts a comment. A mistake rejects the segment or scene it is in, with the file, the line
// and what was expected; everything else in the file still loads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/TypeFalling.h"

namespace segments {

constexpr float kRowLength = 5.0f;
constexpr float kLaneWidth = 5.0f;
constexpr int kMaxRows = 64;

enum class SymbolKind { none, barrier, pickup };
// '.' and anything unknown are none.
SymbolKind KindOfSymbol(char symbol);

struct Cell {
    bool ground = true;
    char symbol = '.';
    bool arc = false;
    bool floating = false;
    bool supportSkis = false;
    int percentShow = 100;
    std::optional<TypeFalling> typeFalling;
    std::string alternative;  // symbols; several only when all are pickups
    // Coins laid along the barrier of this cell ("+c", "+c^" over a jump, "+c*").
    bool coinsWithBarrier = false;
    std::string text;  // as written, so equal barrier cells can be merged
};

enum class Walls { both, left, right, none };

struct SegmentDef {
    std::string file;
    int line = 0;
    std::string code;
    std::string look;
    float length = 0;  // rows x 5
    int percentRan = 0;
    std::vector<std::string> ran;
    bool menu = true;
    Walls walls = Walls::both;
    bool tunnel = false;
    bool dressing = true;
    bool tiles = false;
    float speedMove = -0.2f;
    std::vector<std::array<Cell, 3>> rows;  // far first
};

struct SceneDef {
    std::string file;
    int line = 0;
    int index = 0;
    std::string look;
    bool bonus = false;
    std::vector<std::string> codes;
};

struct ParseError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message"
    std::string Text() const;
};

struct SegmentFile {
    std::vector<SegmentDef> segments;
    std::vector<SceneDef> scenes;
    std::vector<ParseError> errors;
};

// Adds what `text` holds to `out`; never throws for any input.
void ParseSegments(std::string_view text, std::string_view fileName, SegmentFile& out);
SegmentFile ParseSegments(std::string_view text, std::string_view fileName);

// The looks a segment or scene may name.
bool IsKnownLook(std::string_view look);
bool IsValidCode(std::string_view code);

}  // namespace segments
