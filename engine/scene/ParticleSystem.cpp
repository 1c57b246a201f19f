/*
 * Turns a key-value description into an emitter, then simulates and draws its particles as
 * textured squares. The factories fill m_emitter once; from then on update() banks time, emits
 * what that time has earned, ages the living particles and drops the dead, and draw() makes a quad
 * of each one left. Positions stay in node coordinates until drawing, so moving the node also
 * moves particles already emitted. All systems draw from one random sequence, so adding, removing
 * or reordering a draw changes every particle made after it.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/AssetDictionary.h"

namespace engine {

namespace {

// Enough for any effect on a phone screen; more is a damaged description.
const int kMostParticles = 10000;
const float kRadiansPerDegree = 3.14159265358979f / 180;

/// Particles draw from this generator alone, never from the C library's,
/// whose sequence belongs to the board. The number is worked out here rather than by a
/// standard distribution, whose results differ between C++ libraries, so that the desktop
/// and the browser build show the same particles.
float randomMinus1To1() {
    static std::minstd_rand generator(20261222u);
    // minstd_rand yields 1 to 2147483646, so the lowest draw maps to -1 and the highest to 1.
    // Double holds these 31-bit values exactly, which float cannot.
    const double range = static_cast<double>(std::minstd_rand::max() - std::minstd_rand::min());
    return static_cast<float>(
        static_cast<double>(generator() - std::minstd_rand::min()) / range * 2.0 - 1.0);
}

// Base 10 with variance 2 gives 8 to 12. One number is drawn even when the variance is 0, so the
// sequence advances equally for every description.
float vary(float base, float variance) {
    return base + variance * randomMinus1To1();
}

// Keeps colour channels within 0 to 1, so that draw() can scale them to a byte without overflow.
float clampUnit(float value) {
    return std::min(std::max(value, 0.0f), 1.0f);
}

/// Reads the numbers of one description, keeping the first key that is not
/// a finite number for the log line.
class Reader {
public:
    explicit Reader(const ValueMap& map) : m_map(map) {}

    // A missing key reads as 0 and is not an error, so optional values can be left out;
    // initWithDictionary() rejects the zeros that matter.
    float number(const std::string& key) {
        auto it = m_map.find(key);
        if (it == m_map.end()) {
            return 0;
        }
        double value = it->second.asDouble();
        // The largest float is about 3.4e38. A value such as 1e39 is finite as a double but would
        // not survive the cast below.
        if (!std::isfinite(value) || std::fabs(value) > 3e38) {
            if (m_badKey.empty()) {
                m_badKey = key;
            }
            return 0;
        }
        return static_cast<float>(value);
    }
    const std::string& badKey() const { return m_badKey; }

private:
    // Borrowed, not copied: the map must outlive the reader.
    const ValueMap& m_map;
    std::string m_badKey;
};

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ValueMap description;
    std::string path;
    if (!AssetDictionary::read(plistFile, "ParticleSystem", description, path)) {
        return nullptr;
    }
    return createWithDictionary(description, AssetDictionary::folderOf(path), plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& description,
                                                     const std::string& folder,
                                                     const std::string& name) {
    auto* system = new ParticleSystem();
    return finishCreate(system, system->initWithDictionary(description, folder, name));
}

// Fills m_emitter before checking anything, so after a false return the object is partly set up
// and must not be used.
bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& folder,
                                        const std::string& name) {
    Reader r(d);
    auto spread = [&r](const std::string& key, const std::string& varianceKey) {
        return Spread{r.number(key), r.number(varianceKey)};
    };
    // The prefix "startColor" reads keys such as "startColorRed" and "startColorVarianceRed".
    auto color = [&r](const std::string& key) {
        return ColorSpread{
            Color4F(r.number(key + "Red"), r.number(key + "Green"), r.number(key + "Blue"),
                    r.number(key + "Alpha")),
            Color4F(r.number(key + "VarianceRed"), r.number(key + "VarianceGreen"),
                    r.number(key + "VarianceBlue"), r.number(key + "VarianceAlpha"))};
    };
    // Stays a float until its range is checked, because casting a float too large for an int is
    // undefined.
    float total = r.number("maxParticles");
    float emitterType = r.number("emitterType");
    m_emitter.life = spread("particleLifespan", "particleLifespanVariance");
    m_emitter.speed = spread("speed", "speedVariance");
    m_emitter.angle = spread("angle", "angleVariance");
    m_emitter.startSize = spread("startParticleSize", "startParticleSizeVariance");
    m_emitter.endSize = spread("finishParticleSize", "finishParticleSizeVariance");
    m_emitter.startSpin = spread("rotationStart", "rotationStartVariance");
    m_emitter.endSpin = spread("rotationEnd", "rotationEndVariance");
    // The variance key shortens "Acceleration" to "Accel". Keys are matched exactly, and a
    // misspelt one silently reads as 0.
    m_emitter.radialAccel = spread("radialAcceleration", "radialAccelVariance");
    m_emitter.tangentialAccel = spread("tangentialAcceleration", "tangentialAccelVariance");
    m_emitter.startColor = color("startColor");
    m_emitter.endColor = color("finishColor");
    m_emitter.gravity = Vec2(r.number("gravityx"), r.number("gravityy"));
    m_emitter.positionVariance =
        Vec2(r.number("sourcePositionVariancex"), r.number("sourcePositionVariancey"));
    m_duration = r.number("duration");

    const char* why = nullptr;
    // Checked before the ranges: a bad number was read as 0, so an infinite "maxParticles" would
    // otherwise be reported as out of range.
    if (!r.badKey().empty()) {
        logOnce("ParticleSystem: \"%s\": \"%s\" is not a number", name.c_str(), r.badKey().c_str());
        return false;
    }
    if (emitterType != 0) {
        why = "only gravity emitters (emitterType 0) are supported";
    } else if (total < 1 || total > kMostParticles) {
        // The text repeats kMostParticles, so change the two together.
        why = "maxParticles must be 1 to 10000";
    } else if (m_emitter.life.base <= 0) {
        why = "particleLifespan must be above 0";
    }
    if (why) {
        logOnce("ParticleSystem: \"%s\": %s", name.c_str(), why);
        return false;
    }
    m_totalParticles = static_cast<int>(total);
    // 100 particles with a lifespan of 2 seconds give 50 a second. Both values are above 0 here,
    // which emit() relies on when it divides by the rate.
    m_emissionRate = m_totalParticles / m_emitter.life.base;
    m_particles.reserve(m_totalParticles);
    auto texture = d.find("textureFileName");
    if (texture != d.end() && !texture->second.asString().empty()) {
        // A missing texture is logged by the cache; the caller may still set one.
        setTexture(TextureCache::getInstance()->addImage(folder + texture->second.asString()));
    }
    return true;
}

// Copies settings only. Particles, elapsed time and the active flag keep their initial values, so
// a copy of a stopped system still emits, and node properties such as position are not carried
// over. A new setting must be added here too.
ParticleSystem* ParticleSystem::clone() const {
    auto* copy = new ParticleSystem();
    copy->m_emitter = m_emitter;
    copy->m_totalParticles = m_totalParticles;
    copy->m_emissionRate = m_emissionRate;
    copy->m_duration = m_duration;
    copy->m_autoRemoveOnFinish = m_autoRemoveOnFinish;
    copy->m_texture = m_texture;
    copy->m_textureRect = m_textureRect;
    copy->autorelease();
    return copy;
}

void ParticleSystem::setTexture(Texture2D* texture) {
    Size size = texture ? texture->getContentSize() : Size();
    setTextureWithRect(texture, Rect(0, 0, size.width, size.height));
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect& rect) {
    m_texture = texture;
    m_textureRect = rect;
}

void ParticleSystem::stopSystem() {
    m_active = false;
    m_emitCounter = 0;
}

// The random generator is not rewound, so a restarted system shows different particles from its
// first run.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

// Neither this nor onExit() touches the particles, so a system taken out and added again resumes
// where it was.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    // Unscheduled while away, so that a system never added again is not kept alive.
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    if (m_active) {
        // Time is banked only while there is room; otherwise a full system would save it up and
        // release a burst as particles die.
        if (getParticleCount() < m_totalParticles) {
            m_emitCounter += dt;
        }
        emit();
        m_elapsed += dt;
        // Tested after emitting, so even a duration of 0 gets one round of emission before it
        // stops.
        if (m_duration >= 0 && m_elapsed > m_duration) {
            stopSystem();
        }
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& particle = m_particles[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive > 0) {
            age(particle, dt);
            ++i;
        } else {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // drawing order. The index stays put so that the moved particle is aged in this frame
            // too.
            particle = m_particles.back();
            m_particles.pop_back();
        }
    }
    // Kept last: leaving the parent may release the final reference, so no member may be used
    // afterwards.
    if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
        removeFromParent();
    }
}

void ParticleSystem::emit() {
    // At 50 a second the interval is 0.02. A counter of 0.05 emits two particles and carries 0.01
    // into the next frame, so the rate holds at uneven frame times.
    float interval = 1 / m_emissionRate;
    while (getParticleCount() < m_totalParticles && m_emitCounter > interval) {
        addParticle();
        m_emitCounter -= interval;
    }
}

void ParticleSystem::addParticle() {
    const Emitter& e = m_emitter;
    Particle p;
    // A variance larger than the base can give a negative life. It becomes 0, and update() drops
    // that particle in the same frame.
    p.timeToLive = std::max(0.0f, vary(e.life.base, e.life.variance));
    // Random numbers are drawn one statement each: the order in which a call's arguments
    // are worked out differs between compilers, and the browser build's is not the desktop's.
    float x = e.positionVariance.x * randomMinus1To1();
    float y = e.positionVariance.y * randomMinus1To1();
    p.position = Vec2(x, y);
    auto colorOf = [](const ColorSpread& c) {
        Color4F color;
        color.r = clampUnit(vary(c.base.r, c.variance.r));
        color.g = clampUnit(vary(c.base.g, c.variance.g));
        color.b = clampUnit(vary(c.base.b, c.variance.b));
        color.a = clampUnit(vary(c.base.a, c.variance.a));
        return color;
    };
    p.color = colorOf(e.startColor);
    Color4F end = colorOf(e.endColor);
    // A particle that dies in its first frame still gets finite changes.
    float life = std::max(p.timeToLive, 1e-6f);
    // Changes are per second: red going from 0.2 to 1 over 2 seconds changes by 0.4.
    p.deltaColor = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life,
                           (end.b - p.color.b) / life, (end.a - p.color.a) / life);
    p.size = std::max(0.0f, vary(e.startSize.base, e.startSize.variance));
    p.deltaSize = (std::max(0.0f, vary(e.endSize.base, e.endSize.variance)) - p.size) / life;
    p.rotation = vary(e.startSpin.base, e.startSpin.variance);
    p.deltaRotation = (vary(e.endSpin.base, e.endSpin.variance) - p.rotation) / life;
    float angle = vary(e.angle.base, e.angle.variance) * kRadiansPerDegree;
    float speed = vary(e.speed.base, e.speed.variance);
    // Holds speed as well as heading: angle 90 and speed 100 give (0, 100) per second, which is
    // upwards.
    p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.radialAccel = vary(e.radialAccel.base, e.radialAccel.variance);
    p.tangentialAccel = vary(e.tangentialAccel.base, e.tangentialAccel.variance);
    m_particles.push_back(p);
}

void ParticleSystem::age(Particle& p, float dt) const {
    // Radial acceleration pushes away from the origin, tangential turns around it.
    Vec2 radial;
    float length = std::sqrt(p.position.x * p.position.x + p.position.y * p.position.y);
    // At the exact origin there is no outward direction, and dividing by the length would fail;
    // only gravity acts there.
    if (length > 0) {
        radial = p.position * (1 / length);
    }
    // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
    Vec2 tangential(-radial.y, radial.x);
    Vec2 acceleration = radial * p.radialAccel + tangential * p.tangentialAccel + m_emitter.gravity;
    // Velocity changes first and the new velocity moves the particle; swapping the two lines would
    // alter every path.
    p.direction = p.direction + acceleration * dt;
    p.position = p.position + p.direction * dt;
    p.color = Color4F(
        clampUnit(p.color.r + p.deltaColor.r * dt), clampUnit(p.color.g + p.deltaColor.g * dt),
        clampUnit(p.color.b + p.deltaColor.b * dt), clampUnit(p.color.a + p.deltaColor.a * dt));
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

Quad ParticleSystem::quadOf(const Particle& p, const AffineTransform& nodeToWorld) const {
    // Spin is clockwise in degrees, as particle designers draw it.
    float radians = -p.rotation * kRadiansPerDegree;
    float half = p.size / 2;
    // Half edges of the square: size 10 without spin gives (5, 0) and (0, 5), so the corners lie 5
    // from the centre along each axis.
    Vec2 across(std::cos(radians) * half, std::sin(radians) * half);
    Vec2 up(-across.y, across.x);
    auto corner = [&](const Vec2& v) { return nodeToWorld.apply(p.position + v); };
    return Quad{corner(Vec2() - across - up), corner(across - up), corner(Vec2() - across + up),
                corner(across + up)};
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || getOpacity() == 0) {
        return;
    }
    const Color3B& node = getColor();
    float opacity = getOpacity() / 255.0f;
    auto channel = [](float value, uint8_t scale) {
        return static_cast<uint8_t>(std::lround(value * scale));
    };
    for (const Particle& p : m_particles) {
        // The node's colour scales the particle's: red 0.5 under a node red of 128 gives 64.
        // Opacity scales only alpha.
        Color4B tint(channel(p.color.r, node.r), channel(p.color.g, node.g),
                     channel(p.color.b, node.b), channel(p.color.a * opacity, 255));
        renderer.drawTexture(*m_texture, m_textureRect, quadOf(p, nodeToWorld), tint);
    }
}

}  // namespace engine
