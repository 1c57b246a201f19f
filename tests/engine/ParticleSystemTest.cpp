/*
 * Checks how particles are born, move, change and die, and how a description is accepted or
 * refused. Tests about lifetime put the system in the scene and let frames drive it. Tests about
 * motion keep it outside, call update() with exact steps and read the first recorded quad, which
 * belongs to the oldest particle. Each test starts from one plain description and changes the few
 * entries it is about, so the expected numbers can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

/// Ten particles of one second each, emitted for ever from a still point:
/// red and opaque at birth, blue and clear at death, growing from 10 to 20.
ValueMap description() {
    // Keys left out count as zero: no green is given, for instance, and the drawn tint is expected
    // to have none. The emission rate is not listed either, since it follows from maxParticles
    // over the lifespan, here 10 / 1 = 10 a second.
    return ValueMap{{"maxParticles", 10},
                    {"duration", -1.0},
                    {"emitterType", 0},
                    {"particleLifespan", 1.0},
                    {"angle", 0.0},
                    {"speed", 0.0},
                    {"startParticleSize", 10.0},
                    {"finishParticleSize", 20.0},
                    {"startColorRed", 1.0},
                    {"startColorAlpha", 1.0},
                    {"finishColorBlue", 1.0},
                    {"blendFuncSource", 770},
                    {"blendFuncDestination", 771}};
}

// The map is taken by value, so the caller's description stays as it was. Existing keys are
// overwritten and new ones added.
ValueMap with(ValueMap map, const ValueMap& changes) {
    for (const auto& [key, value] : changes) {
        map[key] = value;
    }
    return map;
}

class ParticleSystemTest : public fakes::DrawingFixture {
protected:
    ParticleSystem* make(const ValueMap& d) {
        ParticleSystem* system = ParticleSystem::createWithDictionary(d, "", "test");
        EXPECT_NE(system, nullptr);
        return system;
    }
    ParticleSystem* onScreen(const ValueMap& d) {
        ParticleSystem* system = make(d);
        h.scene()->addChild(system);
        return system;
    }
    Texture2D* texture() { return Texture2D::create(Size(128, 128), nullptr); }
};

TEST_F(ParticleSystemTest, EmitsTheMostAliveOverTheirLifespanPerSecond) {
    ParticleSystem* system =
        onScreen(with(description(), {{"maxParticles", 40}, {"particleLifespan", 2.0}}));
    // 40 particles / 2 seconds = 20 a second, so half a second gives about 10, one more or less
    // depending on where the frames fall.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20);
    h.advance(0.5f);
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
    int most = 0;
    for (int frame = 0; frame < 300; ++frame) {
        h.step();
        // Sampled after each frame, so a brief rise above the limit would be seen too. Once the
        // first particles die, births and deaths balance at 20 x 2 = 40.
        most = std::max(most, system->getParticleCount());
    }
    EXPECT_EQ(most, 40) << "up to maxParticles, never more";
    EXPECT_TRUE(system->isActive()) << "duration -1 emits for ever";
}

TEST_F(ParticleSystemTest, AFiniteBurstStopsThenRemovesItselfAfterItsLastParticle) {
    for (bool autoRemove : {true, false}) {
        // The RefPtr keeps the system alive after it has removed itself, so its parent and count
        // can still be read.
        RefPtr<ParticleSystem> system =
            onScreen(with(description(), {{"duration", 0.2}, {"maxParticles", 20}}));
        system->setAutoRemoveOnFinish(autoRemove);
        // Just past the 0.2 seconds of emission. The particles live one second, so the last of
        // them is gone by about 1.2, before the second check at 1.3.
        h.advance(0.3f);
        EXPECT_FALSE(system->isActive());
        EXPECT_GT(system->getParticleCount(), 0) << "the living particles run out their lives";
        EXPECT_NE(system->getParent(), nullptr);
        h.advance(1.0f);
        EXPECT_EQ(system->getParticleCount(), 0);
        EXPECT_EQ(system->getParent() == nullptr, autoRemove) << "auto remove " << autoRemove;
        // Without auto remove the finished system is still in the scene and has to be taken out by
        // hand.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveUnderGravityAndChangeColourAndSizeOverLife) {
    ParticleSystem* system =
        make(with(description(), {{"maxParticles", 100}, {"speed", 100.0}, {"gravityy", -100.0}}));
    system->setTextureWithRect(texture(), Rect(0, 0, 64, 64));
    system->setPosition(100, 200);
    // Slightly longer than the birth interval, so that rounding cannot put off the first birth to
    // the next step.
    system->update(0.0101f);  // the first particle, born this step
    for (int i = 0; i < 49; ++i) {
        system->update(0.01f);
    }
    renderer.drawNode(*system);
    ASSERT_FALSE(renderer.draws().empty());
    // Its age is about 0.5 after 49 more steps. That gives x 100 x 0.5 = 50, y -100 x 0.5 x 0.5 /
    // 2 = -12.5, and a size midway between 10 and 20.
    const auto& oldest = renderer.draws()[0];  // half-way through its life
    EXPECT_EQ(oldest.source, Rect(0, 0, 64, 64));
    // The mean of two opposite corners is the quad's centre, whatever its size or rotation.
    Vec2 centre = (oldest.quad.bottomLeft + oldest.quad.topRight) * 0.5f;
    EXPECT_NEAR(centre.x, 100 + 50, 0.6) << "100 units a second to the right";
    EXPECT_NEAR(centre.y, 200 - 12.5, 0.6) << "falling at 100 per second squared";
    EXPECT_NEAR(oldest.quad.topRight.x - oldest.quad.bottomLeft.x, 15, 0.2) << "10 to 20";
    // Red and alpha fall from 1 to 0 while blue rises from 0 to 1, so half-way through life all
    // three stand near 255 / 2.
    EXPECT_NEAR(oldest.tint.r, 128, 2);
    EXPECT_EQ(oldest.tint.g, 0);
    EXPECT_NEAR(oldest.tint.b, 128, 2);
    EXPECT_NEAR(oldest.tint.a, 128, 2);
}

TEST_F(ParticleSystemTest, RadialAccelerationPushesOutwardAndTangentialTurnsAnticlockwise) {
    struct Case {
        const char* key;
        bool radial;
    };
    for (const Case& c :
         {Case{"radialAcceleration", true}, Case{"tangentialAcceleration", false}}) {
        // still particles born on the x axis, up to 10 either side of the origin
        ParticleSystem* system =
            make(with(description(),
                      {{"maxParticles", 100}, {"sourcePositionVariancex", 10.0}, {c.key, 200.0}}));
        system->setTexture(texture());
        system->update(0.0101f);
        for (int i = 0; i < 29; ++i) {
            system->update(0.01f);
        }
        renderer.drawNode(*system);
        ASSERT_FALSE(renderer.draws().empty()) << c.key;
        const Quad& quad = renderer.draws()[0].quad;
        Vec2 at = (quad.bottomLeft + quad.topRight) * 0.5f;
        if (c.radial) {
            // After about 0.3 seconds the push alone gives 200 x 0.3 x 0.3 / 2 = 9 units, so even
            // a particle born close to the origin passes 8. The sign depends on the side it was
            // born on.
            EXPECT_GT(std::fabs(at.x), 8) << "pushed away along x: " << at.x;
            EXPECT_NEAR(at.y, 0, 1e-3);
        } else {
            // An anticlockwise turn takes a particle right of the origin upwards and one left of
            // it downwards. In both cases x and y share a sign, so the product is positive without
            // knowing the birth side.
            EXPECT_GT(at.x * at.y, 0) << "turned anticlockwise: " << at.x << ", " << at.y;
        }
    }
}

TEST_F(ParticleSystemTest, ParticlesSpinClockwise) {
    ParticleSystem* system =
        make(with(description(), {{"maxParticles", 100}, {"rotationEnd", 90.0}}));
    system->setTexture(texture());
    system->update(0.0101f);
    for (int i = 0; i < 49; ++i) {
        system->update(0.01f);
    }
    renderer.drawNode(*system);
    ASSERT_FALSE(renderer.draws().empty());
    const Quad& quad = renderer.draws()[0].quad;
    // The direction of the bottom edge gives the quad's rotation. With y up, atan2 counts
    // anticlockwise as positive, so a clockwise turn reads as -45.
    Vec2 bottom = quad.bottomRight - quad.bottomLeft;
    EXPECT_NEAR(std::atan2(bottom.y, bottom.x) * 180 / 3.14159265, -45, 0.5);
    EXPECT_EQ(renderer.draws()[0].source, Rect(0, 0, 128, 128)) << "all of the texture";
}

TEST_F(ParticleSystemTest, LeavesTheBoardsRandomSequenceAlone) {
    srand48(7);
    long expected[3] = {lrand48(), lrand48(), lrand48()};
    // The same seed rewinds the sequence that lrand48 shares across the whole process. If the
    // system drew from it, the values read afterwards would no longer match.
    srand48(7);
    // The variances make the system need random numbers; without them the test would prove
    // nothing.
    ParticleSystem* system = onScreen(with(description(), {{"maxParticles", 200},
                                                           {"angleVariance", 180.0},
                                                           {"speedVariance", 50.0},
                                                           {"particleLifespanVariance", 0.5}}));
    h.advance(1);
    EXPECT_GT(system->getParticleCount(), 0);
    for (long value : expected) {
        EXPECT_EQ(lrand48(), value);
    }
}

TEST_F(ParticleSystemTest, RunsOnlyInTheRunningSceneAndIsNotKeptAliveOutsideIt) {
    long before = Ref::liveCount();
    // The result is dropped on purpose: nothing holds the system except what creation left behind,
    // which the next frame releases.
    make(description());
    h.step();
    EXPECT_EQ(Ref::liveCount(), before) << "a system never added is freed with the frame";

    // Held by a RefPtr, so that it survives removeFromParent() and can be counted again.
    RefPtr<ParticleSystem> system = onScreen(with(description(), {{"maxParticles", 60}}));
    h.advance(0.5f);
    int count = system->getParticleCount();
    EXPECT_GT(count, 0);
    system->removeFromParent();
    h.advance(0.5f);
    // Outside the scene time stands still for the system: no particle is born and none dies in
    // that half second.
    EXPECT_EQ(system->getParticleCount(), count);
}

TEST_F(ParticleSystemTest, AnUnusableDescriptionGivesNullAndOneLineNamingIt) {
    // Two ways for a file to exist and still be useless: one is no property list at all, the other
    // is a valid one whose root is an array and not a dictionary.
    writeAsset("effect/text.plist", "not a plist");
    writeAsset("effect/array.plist",
               "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>");
    struct Case {
        const char* file;
        ValueMap changes;  // written over the good description (none for the files above)
    };
    // Each changed description spoils a single entry, so the refusal can only come from that one.
    // A lifespan of zero, for example, leaves no emission rate, since the rate divides by it.
    const Case cases[] = {
        {"effect/missing.plist", {}},
        {"effect/text.plist", {}},
        {"effect/array.plist", {}},
        {"effect/radius.plist", {{"emitterType", 1}}},
        {"effect/none.plist", {{"maxParticles", 0}}},
        {"effect/huge.plist", {{"maxParticles", 1000000000}}},
        {"effect/nolife.plist", {{"particleLifespan", 0.0}}},
        {"effect/nan.plist", {{"speed", "nan"}}},
        {"effect/inf.plist", {{"gravityy", "-inf"}}},
    };
    for (const Case& c : cases) {
        // Cases without changes are not written, which leaves the first file absent and the two
        // above as they are.
        if (!c.changes.empty()) {
            writePlist(c.file, with(description(), c.changes));
        }
        logs.clear();
        EXPECT_EQ(ParticleSystem::create(c.file), nullptr) << c.file;
        ASSERT_EQ(logs.lines().size(), 1u) << c.file;
        EXPECT_NE(logs.lines()[0].find(c.file), std::string::npos) << logs.lines()[0];
    }
}

TEST_F(ParticleSystemTest, TheShippedBurstsFinishAndRemoveThemselves) {
    loader.addImage("spark.png", Size(32, 32));
    loader.addImage("lizi_3.png", Size(128, 128));
    for (const char* file : {"effect/stars.plist", "effect/dk.plist"}) {
        logs.clear();
        ParticleSystem* system = ParticleSystem::create(file);
        ASSERT_NE(system, nullptr) << file;
        // The message reads the first line only when the check fails, and then there is at least
        // one.
        EXPECT_TRUE(logs.lines().empty()) << file << ": " << logs.lines()[0];
        ASSERT_NE(system->getTexture(), nullptr) << file << ": its texture lies beside it";
        Texture2D* lizi = TextureCache::getInstance()->addImage("effect/lizi_3.png");
        // Replaces the texture that came with the description by a rectangle covering the whole
        // 128 x 128 picture.
        system->setTextureWithRect(lizi, Rect(0, 0, 128, 128));
        system->setAutoRemoveOnFinish(true);
        h.scene()->addChild(system, 10);
        h.step(2);
        EXPECT_GT(system->getParticleCount(), 0) << file;
        // Long enough for the burst to end and its last particle to die. The scene is then empty
        // again for the next file.
        h.advance(5);
        EXPECT_TRUE(h.scene()->getChildren().empty()) << file << " is still there";
    }
}

}  // namespace
