/*
 * Defines the toMenu that Moves.h declares, with an empty body.
 */
#include "game/ui/Moves.h"

void toMenu() {}
