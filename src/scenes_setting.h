#pragma once

#include "source_patches/scene_adoption.h"

namespace sdkwire {

// SDKWIRE_SCENES: "adopt" has a run adopt the scene life cycle for an app that has none; "warn",
// unset or empty only warns. Any other value stops the run with an Error naming it, before
// anything is touched.
ScenesRequest scenes_request();

}  // namespace sdkwire
