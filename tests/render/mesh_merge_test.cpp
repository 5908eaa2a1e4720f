// Pieces merged into one mesh keep their shape, their lighting and their
// colour: the merge must not be visible.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_merge.h"
#include "engine/render/shapes.h"

namespace eng {
namespace {

TEST(MeshMerge, PiecesKeepPlaceNormalsAndColourAndIndexTheirOwnVertices) {
    const Mesh box = MakeBox();
    Mesh merged;
    AppendMesh(merged, box, glm::mat4(1.0f), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    // A plank: squashed flat and long, turned a quarter about y, moved away.
    const glm::mat4 plank = glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)) *
                            glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(4.0f, 0.1f, 1.0f));
    AppendMesh(merged, box, plank, glm::vec4(0.5f));

    const size_t n = box.positions.size();
    ASSERT_EQ(merged.positions.size(), 2 * n);
    ASSERT_EQ(merged.normals.size(), 2 * n);
    ASSERT_EQ(merged.colors.size(), 2 * n);
    ASSERT_EQ(merged.indices.size(), 2 * box.indices.size());
    for (size_t i = 0; i < box.indices.size(); ++i)
        EXPECT_EQ(merged.indices[box.indices.size() + i], box.indices[i] + n);

    const glm::vec3 lo = merged.boundsMin(), hi = merged.boundsMax();
    EXPECT_NEAR(hi.x, 10.5f, 1e-4f);  // the plank's 1 m width lies along x now
    EXPECT_NEAR(lo.z, -2.0f, 1e-4f);  // and its 4 m length along z
    EXPECT_NEAR(hi.y, 0.5f, 1e-4f);   // the first box is the tallest
    for (size_t i = n; i < 2 * n; ++i) {
        // Under an uneven scale a face's normal stays square to the face.
        EXPECT_NEAR(glm::length(merged.normals[i]), 1.0f, 1e-4f);
        const glm::vec3 nb = box.normals[i - n];
        const glm::vec3 expect = glm::normalize(glm::vec3(nb.z, nb.y, -nb.x));  // the quarter turn
        EXPECT_NEAR(glm::dot(merged.normals[i], expect), 1.0f, 1e-4f) << i;
        EXPECT_EQ(merged.colors[i], glm::vec4(0.5f));
    }
    EXPECT_EQ(merged.colors[0], glm::vec4(1, 0, 0, 1));
}

}  // namespace
}  // namespace eng
