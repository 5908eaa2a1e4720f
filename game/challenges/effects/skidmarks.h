#pragma once

#include <array>
#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace eng {
class Mesh;
class Registry;
}  // namespace eng

// One entry of the skid-mark ring: a point of a strip and its two edges. A
// fresh section is all zeros.
struct MarkSection {
    glm::vec3 Pos{0.0f};  // on the ground, lifted by GROUND_OFFSET
    glm::vec3 Normal{0.0f};
    glm::vec4 Tangent{0.0f};  // across the strip, w = 1
    glm::vec3 Posl{0.0f}, Posr{0.0f};
    glm::u8vec4 Colour{0};
    int LastIndex = 0;  // the section this one continues, -1 for none
};

// Every wheel's skid marks in one mesh of fixed size, on the object named
// "SkidmarksController". Sections are reused in a ring, so a long drive
// overwrites its oldest marks instead of growing; the mesh goes to the GPU at
// most once a frame and only when a section changed. The wheels add in their
// late step too; one later in scene order than this (a truck spawned into the
// level) shows its new section a frame later, which nobody can see.
class Skidmarks : public eng::Component {
  public:
    static constexpr int MAX_MARKS = 2048;
    static constexpr float MARK_WIDTH = 0.5f;      // m
    static constexpr float GROUND_OFFSET = 0.02f;  // m above the ground, against z-fighting
    static constexpr float MIN_DISTANCE = 0.25f;   // m between two sections of a strip
    static constexpr float MIN_SQR_DISTANCE = 0.0625f;
    static constexpr float MAX_OPACITY = 1.0f;

    std::string skidmarksMaterial;  // texture of the marks; "" = plain
    int markIndex = 0;              // the next section to write
    bool meshUpdated = false;
    bool haveSetBounds = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    // Adds a section at `pos` continuing section `lastIndex` (-1: a new strip)
    // and returns its index, or `lastIndex` when `pos` is too close to it to
    // be worth a section. `opacity` above 1 counts as 1; below 0 adds nothing
    // and returns -1.
    int AddSkidMark(glm::vec3 pos, glm::vec3 normal, float opacity, int lastIndex);
    int AddSkidMark(glm::vec3 pos, glm::vec3 normal, glm::u8vec4 colour, int lastIndex);

    const MarkSection& section(int i) const { return skidmarks_[static_cast<size_t>(i)]; }
    const std::shared_ptr<eng::Mesh>& mesh() const { return marksMesh_; }

    static void Register(eng::Registry& registry);

  private:
    void UpdateSkidmarksMesh(int index);

    std::vector<MarkSection> skidmarks_;
    std::shared_ptr<eng::Mesh> marksMesh_;
    glm::u8vec4 black_{0, 0, 0, 0};
};
