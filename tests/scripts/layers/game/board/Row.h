#pragma once

#include "game/board/Tile.h"
