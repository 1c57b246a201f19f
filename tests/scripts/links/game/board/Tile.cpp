/*
 * Defines tileSize, which returns the fixed value 68.
 */
#include "game/board/Tile.h"

int tileSize() {
    return 68;
}
