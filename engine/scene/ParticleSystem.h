#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/render/Quad.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

/// Particles thrown from the node's origin under gravity, each a textured
/// square that changes colour, size and spin over its life, described by a
/// property list with the usual particle-designer keys (gravity emitters,
/// "emitterType" 0). It emits "maxParticles" per "particleLifespan" for
/// "duration" seconds (-1: for ever) and is stepped once a frame while it is
/// in the running scene. Particles live in the node's own coordinates.
///
/// Its randomness is its own (a fixed-seed generator shared by every system),
/// so the board's random sequence never changes with the effects on screen.
/// Main thread only.
class ParticleSystem : public Node {
public:
    /// A new autoreleased system from the description asset `plistFile`, its
    /// texture named by "textureFileName" beside it; null with one log line
    /// naming the file when the description is missing or damaged.
    static ParticleSystem* create(const std::string& plistFile);
    /// A new autoreleased system from `description`, its texture looked up in
    /// `folder`; `name` names it in log lines. Null with one log line when the
    /// description cannot be used (once for a name and reason).
    static ParticleSystem* createWithDictionary(const ValueMap& description,
                                                const std::string& folder, const std::string& name);

    /// A new autoreleased system with this one's description, texture and
    /// auto-removal, emitting from the start; reads no file (bursts made often
    /// copy one prototype).
    ParticleSystem* clone() const;
    /// Draws every particle with all of `texture` (retained; null draws nothing).
    void setTexture(Texture2D* texture);
    /// Draws every particle with `rect` (texture pixels, origin top left) of `texture`.
    void setTextureWithRect(Texture2D* texture, const Rect& rect);
    /// The texture (held by the system), or null.
    Texture2D* getTexture() const { return m_texture.get(); }
    /// The pixels of the texture each particle shows.
    const Rect& getTextureRect() const { return m_textureRect; }

    /// With this set, the system removes itself from its parent (with clean-up)
    /// once it has stopped emitting and its last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { m_autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    /// True while it still emits.
    bool isActive() const { return m_active; }
    /// Particles alive now.
    int getParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// The most particles alive at once.
    int getTotalParticles() const { return m_totalParticles; }
    /// Particles emitted per second: the most alive at once over their lifespan.
    float getEmissionRate() const { return m_emissionRate; }
    /// Seconds of emission, or a negative number for ever.
    float getDuration() const { return m_duration; }
    /// Stops emitting; living particles run out their lives.
    void stopSystem();
    /// Starts emitting again from the beginning, without the living particles.
    void resetSystem();

    void onEnter() override;
    void onExit() override;
    /// Emits, moves and ages the particles by `dt` seconds.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    /// A value with its random spread: base + variance x a uniform number in [-1, 1].
    struct Spread {
        float base = 0;
        float variance = 0;
    };
    struct ColorSpread {
        Color4F base;
        Color4F variance;
    };
    /// What the description says about every particle.
    struct Emitter {
        Spread life, speed, angle, startSize, endSize, startSpin, endSpin;
        Spread radialAccel, tangentialAccel;
        ColorSpread startColor, endColor;
        Vec2 gravity;
        Vec2 positionVariance;
    };
    struct Particle {
        Vec2 position, direction;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float radialAccel = 0, tangentialAccel = 0;
        float timeToLive = 0;
    };

    ParticleSystem() = default;
    bool initWithDictionary(const ValueMap& description, const std::string& folder,
                            const std::string& name);
    void emit();
    void addParticle();
    void age(Particle& particle, float dt) const;
    Quad quadOf(const Particle& particle, const AffineTransform& nodeToWorld) const;

    Emitter m_emitter;
    std::vector<Particle> m_particles;
    int m_totalParticles = 0;
    float m_emissionRate = 0;
    float m_duration = 0;
    float m_elapsed = 0;
    float m_emitCounter = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    RefPtr<Texture2D> m_texture;
    Rect m_textureRect;
};

}  // namespace engine
