// Terrain-changing skills and the bomber. Not built yet: these states have no step.
#include "sim/states.h"

namespace sim {

StepEnd stepBuilding(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepShrugging(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepBashing(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepMining(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepDigging(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepOhNo(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }
StepEnd stepExploding(Wumpkin&, Terrain&, int32_t&) { return StepEnd::Continue; }

}  // namespace sim
