// Which catalogue shape a group would be drawn as: the first shape of KShapeList whose pattern
// fits inside the group, as the engine's classification picks it. A group is drawn whole only
// when that shape covers every one of its cells.
#pragma once

#include "tools/solver/Solver.h"

namespace tacklo {

// The shape index classification gives the group, or -1 when no shape fits.
[[nodiscard]] int classifyGroup(const GroupClass& group);
// True when the group's classified shape covers all of its cells.
[[nodiscard]] bool drawnWhole(const GroupClass& group);

}  // namespace tacklo
