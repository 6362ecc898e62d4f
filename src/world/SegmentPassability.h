// Whether a runner can get through a segment: a search over the segment's grid of lanes and
// rows, from the near end to the far end, with the moves a runner has (stay in a lane, change
// to the next lane, jump a low barrier or a short gap, roll under a high one, climb a ramp onto
// the cars and run along their roofs). A segment no entry lane can clear, for some way the
// segment's chances fall, is a wall.
//
// The moves are judged by the grid, a little stricter than the hero:
//   - a change of lane needs the lane beside free in the row where it starts and the next;
//   - a parked car (T) is only passed on its roof, reached by a ramp (R) right before it in the
//     same lane, or from the roof of a car beside it;
//   - an oncoming train (M) sweeps its lane from its cars to the segment's near end;
//   - a barricade (A) stops a runner on the ground; L, H, S and R are passed in their lane;
//   - a gap in the ground is jumped when at most two rows long.
// Every barrier shown by chance (%N) or with an alternative is tried both ways, present and
// replaced, in every combination.
#pragma once

#include <string>
#include <vector>

#include "world/SegmentFile.h"

namespace segments {

struct Passability {
    bool passable = true;
    // One line per way the segment is a wall: the entry lane and which chance barriers stood.
    std::vector<std::string> blocked;
};

Passability CheckPassable(const SegmentDef& segment);

}  // namespace segments
