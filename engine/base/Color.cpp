/*
 * Defines the shared opaque white and black colours.
 */
#include "engine/base/Color.h"

namespace engine {

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);

}  // namespace engine
