#include "world/SegmentPassability.h"

#include <array>

namespace segments {

namespace {

constexpr int kMaxGapRows = 2;
constexpr int kMaxChances = 12;  // 4096 combinations at most

enum class Ground { free, wall, car, sweep, gap };

// The grid as one combination of chances left it: near row first.
struct Grid {
    std::vector<std::array<Ground, 3>> rows;
    std::vector<std::array<bool, 3>> ramp;  // a ramp here lifts onto a car in the next row
};

Ground OfSymbol(char symbol) {
    switch (symbol) {
        case 'T':
            return Ground::car;
        case 'M':
            return Ground::sweep;
        case 'A':
            return Ground::wall;
        default:
            return Ground::free;
    }
}

// The symbol a cell shows: its own, or when its chance fails its alternative's barrier (a
// pickup alternative leaves the lane free).
char Shown(const Cell& cell, bool present) {
    if (present) return cell.symbol;
    if (cell.alternative.size() == 1 && KindOfSymbol(cell.alternative[0]) == SymbolKind::barrier)
        return cell.alternative[0];
    return '.';
}

bool IsChance(const Cell& cell) {
    return KindOfSymbol(cell.symbol) == SymbolKind::barrier &&
           (cell.percentShow < 100 || !cell.alternative.empty());
}

Grid Lay(const SegmentDef& s, const std::vector<std::pair<int, int>>& chances, unsigned mask) {
    const int n = int(s.rows.size());
    Grid g;
    g.rows.resize(std::size_t(n));
    g.ramp.resize(std::size_t(n));
    for (int near = 0; near < n; ++near) {
        const auto& cells = s.rows[std::size_t(n - 1 - near)];
        for (int lane = 0; lane < 3; ++lane) {
            const Cell& cell = cells[std::size_t(lane)];
            bool present = true;
            for (std::size_t c = 0; c < chances.size(); ++c)
                if (chances[c] == std::pair{n - 1 - near, lane}) present = (mask >> c) & 1u;
            const char symbol = Shown(cell, present);
            Ground kind = cell.ground ? OfSymbol(symbol) : Ground::gap;
            g.rows[std::size_t(near)][std::size_t(lane)] = kind;
            g.ramp[std::size_t(near)][std::size_t(lane)] = cell.ground && symbol == 'R';
        }
    }
    // An oncoming train meets the runner before its cars' rows: its whole lane nearer is unsafe.
    for (int lane = 0; lane < 3; ++lane) {
        bool swept = false;
        for (int near = n - 1; near >= 0; --near) {
            Ground& cell = g.rows[std::size_t(near)][std::size_t(lane)];
            if (cell == Ground::sweep) swept = true;
            if (swept) cell = Ground::sweep;
        }
    }
    return g;
}

bool Clears(const Grid& g, int entryLane) {
    const int n = int(g.rows.size());
    // reach[row + 1][lane][level][air]: level 0 on the ground, 1 on a roof; air counts the rows
    // of gap jumped so far. Row -1 is the run-up before the segment, all free.
    using Here = std::array<std::array<std::array<bool, kMaxGapRows + 1>, 2>, 3>;
    std::vector<Here> reach(std::size_t(n + 1), Here{});
    reach[0][std::size_t(entryLane)][0][0] = true;
    auto cellAt = [&](int row, int lane) {
        return row < 0 ? Ground::free : g.rows[std::size_t(row)][std::size_t(lane)];
    };
    auto rampAt = [&](int row, int lane) { return row >= 0 && g.ramp[std::size_t(row)][std::size_t(lane)]; };
    // Where a runner in `lane` at `level` may stand in `row`, and at what level it lands.
    auto standable = [&](int row, int lane, int level, int air, int& nextLevel, int& nextAir) {
        const Ground c = cellAt(row, lane);
        if (level == 1 && c == Ground::car) {
            nextLevel = 1, nextAir = 0;
            return true;
        }
        if (c == Ground::car) {
            // From the ground only by the ramp right before it.
            if (!rampAt(row - 1, lane)) return false;
            nextLevel = 1, nextAir = 0;
            return true;
        }
        if (c == Ground::wall || c == Ground::sweep) return false;
        nextLevel = 0;
        if (c == Ground::gap) {
            nextAir = air + 1;
            return nextAir <= kMaxGapRows;
        }
        nextAir = 0;
        return true;
    };
    for (int row = -1; row < n - 1; ++row) {
        const Here& here = reach[std::size_t(row + 1)];
        Here& next = reach[std::size_t(row + 2)];
        for (int lane = 0; lane < 3; ++lane)
            for (int level = 0; level < 2; ++level)
                for (int air = 0; air <= kMaxGapRows; ++air) {
                    if (!here[std::size_t(lane)][std::size_t(level)][std::size_t(air)]) continue;
                    for (int to = lane - 1; to <= lane + 1; ++to) {
                        if (to < 0 || to > 2) continue;
                        int l = 0, a = 0;
                        if (to != lane) {
                            // Sideways: the lane beside must take the runner in this row too.
                            if (air > 0) continue;
                            int l0 = 0, a0 = 0;
                            if (!standable(row, to, level, 0, l0, a0) || a0 > 0) continue;
                            if (!standable(row + 1, to, l0, 0, l, a)) continue;
                        } else if (!standable(row + 1, to, level, air, l, a)) {
                            continue;
                        }
                        next[std::size_t(to)][std::size_t(l)][std::size_t(a)] = true;
                    }
                }
    }
    for (const auto& lane : reach[std::size_t(n)])
        for (const auto& level : lane)
            for (bool r : level)
                if (r) return true;
    return false;
}

}  // namespace

Passability CheckPassable(const SegmentDef& segment) {
    Passability result;
    std::vector<std::pair<int, int>> chances;
    for (int row = 0; row < int(segment.rows.size()); ++row)
        for (int lane = 0; lane < 3; ++lane)
            if (IsChance(segment.rows[std::size_t(row)][std::size_t(lane)]) &&
                int(chances.size()) < kMaxChances)
                chances.emplace_back(row, lane);
    const unsigned combinations = 1u << chances.size();
    for (unsigned mask = 0; mask < combinations; ++mask) {
        const Grid grid = Lay(segment, chances, mask);
        for (int lane = 0; lane < 3; ++lane) {
            if (Clears(grid, lane)) continue;
            result.passable = false;
            std::string line = segment.code + ": entering in lane " + std::to_string(lane - 1);
            for (std::size_t c = 0; c < chances.size(); ++c) {
                const auto [row, l] = chances[c];
                line += (c == 0 ? ", with " : ", ");
                line += std::string(1, segment.rows[std::size_t(row)][std::size_t(l)].symbol) + " in row " +
                        std::to_string(row + 1) + " lane " + std::to_string(l - 1) +
                        (((mask >> c) & 1u) ? " standing" : " replaced");
            }
            result.blocked.push_back(std::move(line));
        }
    }
    return result;
}

}  // namespace segments
