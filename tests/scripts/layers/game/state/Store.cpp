#include "game/board/Tile.h"
