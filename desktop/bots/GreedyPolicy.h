#pragma once

#include "desktop/bots/BotPolicy.h"

/// Taps a cell of the largest group whenever the board takes a tap; never uses a prop.
class GreedyPolicy : public BotPolicy {
public:
    const char* name() const override { return "greedy"; }
    void startLevel(double) override {}
    BotMove nextMove(const BotView& view) override;
};
