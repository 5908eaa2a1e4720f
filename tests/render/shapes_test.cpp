// The built-in shapes must be closed, wound outwards and carry unit normals
// that agree with their winding, or shadows leak and faces vanish under
// back-face culling.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/render/shapes.h"

namespace eng {
namespace {

// Vertices are split per face, so edges are matched by position.
using Key = std::tuple<long, long, long>;
Key Quantise(const glm::vec3& p) {
    return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

struct ShapeCase {
    const char* name;
    bool closed;
    float volume;  // of the unit shape, m³ (0: not checked)
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class BuiltinShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinShape, IsClosedWoundOutwardsWithUnitNormals) {
    const ShapeCase c = GetParam();
    auto mesh = BuiltinMesh(c.name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_EQ(mesh->colors.size(), mesh->positions.size());

    std::map<std::pair<Key, Key>, int> directed;
    double volume = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        const glm::vec3 a = mesh->positions[mesh->indices[i]];
        const glm::vec3 b = mesh->positions[mesh->indices[i + 1]];
        const glm::vec3 d = mesh->positions[mesh->indices[i + 2]];
        const glm::vec3 face = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 n = mesh->normals[mesh->indices[i + k]];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(n, glm::normalize(face)), 0.99f)
                << "normal disagrees with winding, triangle " << i / 3;
        }
        volume += glm::dot(a, glm::cross(b, d)) / 6.0;
        ++directed[{Quantise(a), Quantise(b)}];
        ++directed[{Quantise(b), Quantise(d)}];
        ++directed[{Quantise(d), Quantise(a)}];
    }
    if (c.closed) {
        // Closed and consistent: every edge once each way.
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << c.name << ": an edge used twice in one direction";
            auto reverse = directed.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != directed.end() && reverse->second == 1) << c.name << ": an open edge";
        }
        EXPECT_GT(volume, 0.0) << "wound inwards";
        if (c.volume > 0) {
            EXPECT_NEAR(volume, c.volume, c.volume * 0.12);
        }
    }
    // Centred, within the unit extents the renderer scales from.
    const glm::vec3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    EXPECT_NEAR(lo.x + hi.x, 0.0f, 1e-4f);
    EXPECT_NEAR(lo.z + hi.z, 0.0f, 1e-4f);
    EXPECT_LE(hi.x - lo.x, 1.0001f);
    EXPECT_LE(hi.z - lo.z, 1.0001f);
}

constexpr float kPi = 3.14159265f;
INSTANTIATE_TEST_SUITE_P(All, BuiltinShape,
                         ::testing::Values(ShapeCase{"box", true, 1.0f}, ShapeCase{"cylinder", true, kPi / 4},
                                           ShapeCase{"cone", true, kPi / 12},
                                           ShapeCase{"sphere", true, kPi / 6},
                                           ShapeCase{"capsule", true, kPi / 4 + kPi / 6},
                                           ShapeCase{"wheel", true, 0.0f}, ShapeCase{"plane", false, 0.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(BuiltinShapes, PlaneFacesUpAndUnknownNamesHaveNoMesh) {
    auto plane = BuiltinMesh("plane");
    for (const auto& n : plane->normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    EXPECT_EQ(BuiltinMesh("teapot"), nullptr);
    EXPECT_EQ(BuiltinMesh(""), nullptr);
}

// Seen from below through back-face culling, yet lit like the plane's top:
// a cloud layer that faced up would vanish, one with normals down would sit
// in its own shade.
TEST(BuiltinShapes, CeilingFacesDownWithNormalsUp) {
    auto ceiling = BuiltinMesh("ceiling");
    ASSERT_NE(ceiling, nullptr);
    ASSERT_FALSE(ceiling->indices.empty());
    for (const auto& n : ceiling->normals)
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    for (size_t i = 0; i + 2 < ceiling->indices.size(); i += 3) {
        const glm::vec3 a = ceiling->positions[ceiling->indices[i]];
        const glm::vec3 b = ceiling->positions[ceiling->indices[i + 1]];
        const glm::vec3 c = ceiling->positions[ceiling->indices[i + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
}

TEST(BuiltinShapes, WheelTurnsAboutX) {
    auto wheel = BuiltinMesh("wheel");
    const glm::vec3 lo = wheel->boundsMin(), hi = wheel->boundsMax();
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f);  // width along the axle
    EXPECT_NEAR(hi.y - lo.y, 1.0f, 0.02f);  // diameter
    EXPECT_NEAR(hi.z - lo.z, 1.0f, 0.02f);
}

}  // namespace
}  // namespace eng
