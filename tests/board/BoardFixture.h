#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "harness/Harness.h"

namespace engine {
class SdlBackend;
}

/// A headless engine with the sprite sheet loaded and the session state of a level, as
/// the start screen and the game scene leave it for the board. Sound is on.
class BoardFixture : public ::testing::Test {
protected:
    BoardFixture();
    ~BoardFixture() override;

    /// Fills the session state for `level` of `mode` as the game scene does.
    void startLevel(int mode, int level);

    std::unique_ptr<engine::SdlBackend> m_backend;
    harness::Harness m_harness;
};
