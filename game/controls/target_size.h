#pragma once

#include <glm/vec3.hpp>

namespace eng {
class GameObject;
}

// The box, in the target's own axes (metres), around everything it draws:
// a truck with its body, wheels and load. Empty (min > max) when nothing
// under it draws.
struct TargetBox {
    glm::vec3 min{1.0f};
    glm::vec3 max{-1.0f};

    bool empty() const { return min.x > max.x; }
    // Half the box's diagonal: a sphere that holds the whole target; 0 when empty.
    float radius() const;
};

// Measured from the active mesh renderers under `target`, so a camera can
// stand back far enough for a long truck or a tall load.
TargetBox MeasureTarget(const eng::GameObject& target);
