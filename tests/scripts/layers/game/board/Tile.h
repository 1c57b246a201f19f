#pragma once

#include "game/board/Row.h"
