// One terrain segment: its code, its length along the run, the segments that may replace it,
// and the displays (barriers, pickups) and insteads (their alternatives) it carries, with the
// local positions they were authored at. The pool collects them once, right after the segment
// is made (GetStart), and re-decides them each time the segment is attached (Restart): at once,
// or spread over the next frames so attaching a segment mid-run never costs a long frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"

class TerrainInformation : public engine::BehaviourT<TerrainInformation> {
public:
    std::string codeTerrain = "A00";
    float lengthTerrain = 5.0f;
    std::vector<std::string> listTerrainRan;
    int percentRan = 0;
    bool supportMenu = true;
    engine::Ref<engine::GameObject> objectTwoSide;
    engine::Ref<engine::GameObject> containDisplays;
    engine::Ref<engine::GameObject> containInsteads;
    engine::Ref<engine::GameObject> coinDisplays;
    engine::Ref<engine::GameObject> coinInsteads;
    std::vector<engine::Ref<engine::GameObject>> listObjectChilds;
    std::vector<engine::Ref<engine::GameObject>> listDisplays;
    std::vector<engine::Ref<engine::GameObject>> listInsteads;
    std::vector<engine::Vec3> listOriginPointDisplays;
    std::vector<engine::Vec3> listOriginPointInsteads;
    int runReset = 0;
    int typeReset = 0;
    bool startReset = false;
    int handelPerTime = 10;

    void GetStart();
    // Resets the roadside dressing and every instead and display; with `handleSafe` the work is
    // spread over the next frames, `handelPerTime` objects a frame.
    void Restart(bool handleSafe);
    void Update() override;

private:
    void ResetInstead(std::size_t index);
    void ResetDisplay(std::size_t index);
};

// One scene's code sequence, and one scene's created segments in that order.
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
};
struct ListUseTerrain {
    std::vector<engine::Ref<engine::GameObject>> listTerrain;
};
