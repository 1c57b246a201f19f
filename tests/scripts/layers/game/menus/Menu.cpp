#include "game/play/Game.h"
