#pragma once

#include "params/panel_design.h"

#include <vector>

namespace gx {

// The panel designs, in two sets: the four panels of the build's model (values held by the
// parameter set), and the panels of the family's other models (values by document key).
std::vector<PanelDesign> Build_Model_Designs();
std::vector<PanelDesign> Family_Designs();

} // namespace gx
