#pragma once

// The board's one random source: the C library's 48-bit generator, seeded with the
// wall clock in whole seconds each time a board is built, so two boards built within
// one second are the same. Nothing else in the game draws from it.

/// Seeds the generator with the engine's wall clock in whole seconds.
void seedBoardRandom();
/// Returns a uniform real in [0, 1): the next draw divided by 2^31.
double randomUnit();
/// Returns floor(n x randomUnit()), one of 0 to n - 1.
int randomPick(int n);
/// Returns a random tile colour, 1 to `colours`.
int randomColour(int colours);
/// Returns a random art variant, 1 to 4 (the next draw modulo 4, plus 1).
int randomArtVariant();
