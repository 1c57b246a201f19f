#pragma once

#include <cstdint>
#include <random>

#include "desktop/bots/BotPolicy.h"

/// Plays as a person might: after a reaction time of 0.3 s to 1.2 s it taps a random tile
/// of a random group of three or more, presses the time prop once when the clock runs
/// below 5 s, and the colour prop once (see wantsColourProp). The colour prop clears a
/// colour the game draws at random, so a player cannot aim it at the commonest colour and
/// neither does this policy. Every draw comes from its own generator, seeded once, so a
/// play repeats exactly and the board's random source is left alone.
class PlayerPolicy : public BotPolicy {
public:
    /// A policy drawing from `seed`.
    explicit PlayerPolicy(std::uint64_t seed) : m_random(seed) {}

    const char* name() const override { return "player"; }
    void startLevel(double now) override;
    BotMove nextMove(const BotView& view) override;

private:
    /// Returns a draw below `n` (n > 0).
    size_t pick(size_t n) { return static_cast<size_t>(m_random() % n); }
    /// Makes the next move wait for a reaction time after `now`.
    void react(double now);

    std::mt19937_64 m_random;
    double m_nextMoveAt = 0;
    bool m_timePropUsed = false;
    bool m_colourPropUsed = false;
};
