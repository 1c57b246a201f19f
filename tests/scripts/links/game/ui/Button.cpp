#include "game/board/Tile.h"
#include "game/ui/Moves.h"

// Every include runs downward, but one call does not.
int press() {
    toMenu();
    return tileSize();
}
