#pragma once

#include <cstdint>

namespace eng {

// A small seeded generator for whatever is made from a seed: levels, their
// scenery, sounds, sprays. The same seed gives the same sequence on every
// machine and standard library, which std::uniform_real_distribution does not
// promise; draws made during play go through World::random() instead.
//
// A stepping is frozen once content is made with it: a level's road, its trees
// and the music are their seeds' sequences, and a changed step would move every
// bend, trunk and drum hit. New uses take the default.
class Random {
  public:
    enum class Stepping : uint8_t {
        Mix,       // a Weyl counter through an avalanche mix (mulberry32): every bit is good
        Lcg,       // a linear congruential step: its low bits repeat soon, so it is read from the top
        XorShift,  // Marsaglia's xorshift32: the cheapest, for noise drawn once a sample
    };

    // Mix and Lcg spread nearby seeds (level numbers) far apart first;
    // xorshift's own first steps already do.
    explicit Random(uint32_t seed, Stepping stepping = Stepping::Mix)
        : state_(Spread(seed, stepping)), stepping_(stepping) {}

    // Goes on from `state` as it is, for a caller whose seed is already a hash.
    static Random FromState(uint32_t state, Stepping stepping) {
        Random r(0, stepping);
        r.state_ = stepping == Stepping::XorShift && state == 0 ? 1u : state;
        return r;
    }

    // Where the sequence stands: FromState(state(), stepping) goes on from here.
    uint32_t state() const { return state_; }

    // The next 32 bits.
    uint32_t Bits() {
        switch (stepping_) {
            case Stepping::Mix: {
                state_ += kWeyl;
                uint32_t t = state_;
                t = (t ^ (t >> 15)) * (t | 1u);
                t ^= t + (t ^ (t >> 7)) * (t | 61u);
                return t ^ (t >> 14);
            }
            case Stepping::Lcg:
                return state_ = state_ * 1664525u + 1013904223u;
            case Stepping::XorShift:
                state_ ^= state_ << 13;
                state_ ^= state_ >> 17;
                state_ ^= state_ << 5;
                return state_;
        }
        return state_;
    }

    // Uniform in [0, 1) in steps of 2^-24, the most a float holds exactly.
    float Unit() {
        const uint32_t bits = Bits();
        const uint32_t top = stepping_ == Stepping::Mix ? bits & 0xffffffu : bits >> 8;
        return static_cast<float>(top) / static_cast<float>(1u << 24);
    }

    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

    // White noise in [-1, 1], from all 32 bits.
    float Signed() { return static_cast<float>(Bits()) * (2.0f / 4294967295.0f) - 1.0f; }

  private:
    static constexpr uint32_t kWeyl = 0x6d2b79f5u;

    static uint32_t Spread(uint32_t seed, Stepping stepping) {
        switch (stepping) {
            case Stepping::Mix:
                return seed * 2654435761u + kWeyl;
            case Stepping::Lcg:
                return seed * 747796405u + 2891336453u;
            case Stepping::XorShift:
                return seed ? seed : 1u;  // zero is xorshift's one fixed point
        }
        return seed;
    }

    uint32_t state_;
    Stepping stepping_;
};

}  // namespace eng
