#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {
namespace {

struct Preset {
    float rate;  // per second while playing
    int burst;   // particles at once every burstEvery seconds (0 = none)
    float burstEvery;
    float lifeMin, lifeMax;
    glm::vec3 velocity;  // in the emitter's space
    float spread;        // random speed added in every direction
    float gravity;       // metres per second², down
    float drag;          // fraction of speed lost per second
    float sizeMin, sizeMax;
    float grow;  // size multiplier per second of life
    glm::vec4 colorA, colorB;
    bool confetti;  // every particle picks a bright colour
};

const Preset& PresetOf(const std::string& name) {
    static const Preset dirt{
        60,   0,    0,     0.6f, 1.2f, {0, 2.5f, -3.0f},         1.6f,
        9.0f, 0.8f, 0.08f, 0.2f, 1.4f, {0.36f, 0.26f, 0.17f, 1}, {0.50f, 0.38f, 0.25f, 1},
        false};
    static const Preset sand{45,
                             0,
                             0,
                             0.9f,
                             1.8f,
                             {0, 1.2f, -1.5f},
                             1.0f,
                             1.0f,
                             1.5f,
                             0.25f,
                             0.45f,
                             2.2f,
                             {0.90f, 0.80f, 0.60f, 0.7f},
                             {0.80f, 0.70f, 0.50f, 0.5f},
                             false};
    static const Preset water{80,
                              0,
                              0,
                              0.5f,
                              1.0f,
                              {0, 3.5f, 0},
                              2.2f,
                              9.8f,
                              0.4f,
                              0.06f,
                              0.16f,
                              1.8f,
                              {0.75f, 0.88f, 0.97f, 0.85f},
                              {0.55f, 0.75f, 0.92f, 0.7f},
                              false};
    static const Preset celebration{0,    90,    1.2f,  2.0f, 3.2f,         {0, 7.0f, 0}, 3.5f, 3.0f,
                                    1.2f, 0.10f, 0.18f, 1.0f, {1, 1, 1, 1}, {1, 1, 1, 1}, true};
    if (name == "sand") return sand;
    if (name == "water" || name == "splash") return water;
    if (name == "celebration") return celebration;
    return dirt;
}

constexpr size_t kMaxParticles = 1024;

}  // namespace

void ParticleSystem::Awake() {
    // Different emitters should not spray in lockstep, yet runs must repeat:
    // seed from the object's place, not from a clock.
    const glm::vec3 p = gameObject().transform().position();
    // That mix is already a hash, so the sequence starts from it as it is.
    random_ = Random::FromState(random_.state() ^
                                    static_cast<uint32_t>(std::hash<std::string>{}(gameObject().name)) ^
                                    static_cast<uint32_t>(p.x * 73.0f + p.z * 151.0f),
                                Random::Stepping::Lcg);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (!isPlaying) burstTimer_ = 0.0f;  // a celebration bursts at once
    isPlaying = true;
}

void ParticleSystem::Stop() {
    isPlaying = false;
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(static_cast<float>(world().time().deltaTime()));
}

void ParticleSystem::Emit() {
    if (particles_.size() >= kMaxParticles) return;
    const Preset& p = PresetOf(preset);
    const Transform& t = gameObject().transform();
    const glm::vec3 jitter(random_.Unit() - 0.5f, random_.Unit() - 0.5f, random_.Unit() - 0.5f);
    Particle q;
    q.position = t.position() + jitter * 0.3f;
    q.velocity = t.rotation() * p.velocity + jitter * (2.0f * p.spread);
    q.life = p.lifeMin + (p.lifeMax - p.lifeMin) * random_.Unit();
    q.age = 0.0f;
    q.size = p.sizeMin + (p.sizeMax - p.sizeMin) * random_.Unit();
    if (p.confetti) {
        static const glm::vec4 palette[] = {{0.98f, 0.33f, 0.30f, 1},
                                            {0.99f, 0.80f, 0.20f, 1},
                                            {0.30f, 0.75f, 0.40f, 1},
                                            {0.25f, 0.55f, 0.95f, 1},
                                            {0.85f, 0.40f, 0.90f, 1}};
        q.color = palette[static_cast<size_t>(random_.Unit() * 4.999f)];
    } else {
        q.color = p.colorA + (p.colorB - p.colorA) * random_.Unit();
    }
    particles_.push_back(q);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    const Preset& p = PresetOf(preset);
    const float drag = std::max(0.0f, 1.0f - p.drag * dt);
    for (auto& q : particles_) {
        q.age += dt;
        q.velocity.y -= p.gravity * dt;
        q.velocity *= drag;
        q.position += q.velocity * dt;
        q.size *= 1.0f + (p.grow - 1.0f) * dt;
    }
    std::erase_if(particles_, [](const Particle& q) { return q.age >= q.life; });
    if (!isPlaying) return;
    emitCarry_ += (rate > 0.0f ? rate : p.rate) * dt;
    while (emitCarry_ >= 1.0f) {
        Emit();
        emitCarry_ -= 1.0f;
    }
    if (p.burst > 0) {
        burstTimer_ -= dt;
        if (burstTimer_ <= 0.0f) {
            for (int i = 0; i < p.burst; ++i)
                Emit();
            burstTimer_ = p.burstEvery;
        }
    }
}

}  // namespace eng
