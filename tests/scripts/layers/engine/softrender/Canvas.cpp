// Planted: the software renderer reaching into the SDL backend.
#include "engine/backend/sdl/SdlTexture.h"
