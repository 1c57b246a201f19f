/*
 * Declares tileSize, whose value press in Button.cpp returns.
 */
#pragma once

int tileSize();
