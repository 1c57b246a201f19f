/*
 * Checks that one BurstFactory, built from a particle description, makes bursts that carry the
 * texture of their tile's colour and remove themselves when finished. A colour outside 1 to 7 and
 * a description that does not exist are tried as well.
 */
#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/scene/ParticleSystem.h"
#include "game/board/BurstFactory.h"
#include "tests/harness/Harness.h"
#include "tests/harness/LogCapture.h"

namespace {

TEST(BurstFactoryTest, BurstsTakeTheirTileColoursTextureAndEndThemselves) {
    harness::Harness h;
    BurstFactory factory("effect/dk.plist");
    for (int colour = 1; colour <= 7; ++colour) {
        engine::RefPtr<engine::ParticleSystem> burst = factory.make(colour);
        ASSERT_TRUE(burst) << "colour " << colour;
        ASSERT_NE(burst->getTexture(), nullptr) << "colour " << colour;
        const std::string texture = "effect/lizi_" + std::to_string(colour) + ".png";
        // Searches within the path, so the test holds whether getPath() gives the asset name or a
        // full path.
        EXPECT_NE(burst->getTexture()->getPath().find(texture), std::string::npos)
            << burst->getTexture()->getPath();
        EXPECT_EQ(burst->getTextureRect(), engine::Rect(0, 0, 128, 128));
        EXPECT_TRUE(burst->isAutoRemoveOnFinish());
        EXPECT_GT(burst->getDuration(), 0) << "a burst that never ends would pile up";
    }
    // For the unknown colour 9 a burst still comes back, only without a texture.
    engine::RefPtr<engine::ParticleSystem> odd = factory.make(9);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->getTexture(), nullptr);
}

TEST(BurstFactoryTest, AMissingDescriptionIsLoggedOnceAndMakesNoBursts) {
    harness::Harness h;
    harness::LogCapture log;
    // The log capture already exists here, so a message written during construction is counted
    // too.
    BurstFactory factory("effect/none.plist");
    EXPECT_EQ(factory.make(1), nullptr);
    EXPECT_EQ(factory.make(2), nullptr);
    EXPECT_EQ(log.countContaining("effect/none.plist"), 1);
}

}  // namespace
