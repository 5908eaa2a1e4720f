#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace eng {

// Emits camera-facing particles from its object while playing. Presets:
// "dirt", "sand", "water" (a splash; "splash" also names it), "celebration"
// (confetti bursts); an unknown name sprays dirt. Particles live
// in world space, so a moving emitter leaves a trail. Simulated in the frame
// step on scaled time, headless too.
class ParticleSystem : public Component {
  public:
    std::string preset = "dirt";
    bool playOnAwake = false;
    float rate = 0.0f;  // particles per second; 0 = the preset's
    bool isPlaying = false;

    void Play();
    void Stop();   // stops emitting; live particles fade out
    void Clear();  // removes every live particle
    int particleCount() const { return static_cast<int>(particles_.size()); }

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        glm::vec4 color;
        float size;
        float age;
        float life;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;

    // Join and leave the world's RenderRegistry.
    void OnEnable() override;
    void OnDisable() override;

    // One step of the simulation (Update calls it with the frame time).
    void Simulate(float dt);

  private:
    void Emit();

    std::vector<Particle> particles_;
    float emitCarry_ = 0.0f;
    float burstTimer_ = 0.0f;
    Random random_ = Random::FromState(0x9e3779b9u, Random::Stepping::Lcg);
};

}  // namespace eng
