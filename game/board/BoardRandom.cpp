#include "game/board/BoardRandom.h"

#include <cstdlib>

#include "engine/platform/Clock.h"

void seedBoardRandom() {
    srand48(static_cast<long>(engine::wallClockSeconds()));
}

double randomUnit() {
    return static_cast<double>(lrand48()) / 2147483648.0;
}

int randomPick(int n) {
    return static_cast<int>(n * randomUnit());
}

int randomColour(int colours) {
    return 1 + randomPick(colours);
}

int randomArtVariant() {
    return static_cast<int>(lrand48() % 4) + 1;
}
