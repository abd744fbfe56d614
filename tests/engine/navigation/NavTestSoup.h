/*
 * Builds the raw input of NavMeshBuilder::Build by appending to three lists, so shapes can be
 * combined by calling Floor, Quad and Box in turn.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/navigation/NavMeshBuilder.h"

// Triangle soups for navigation tests.
struct NavTestSoup {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    std::vector<engine::internal::NavMeshSolid> solids;

    // Corners go around the edge, and their order sets which way the face points. It is split
    // along a-c; a second quad starts at base 4 and adds 4, 5, 6 and 4, 6, 7.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Floor(float minX, float maxX, float minZ, float maxZ, float y = 0.0f) {
        Quad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ});
    }
    // A closed box, marked solid.
    void Box(glm::vec3 center, glm::vec3 half) {
        // Counted before the faces are added: after one Floor it is 2, and the box's six quads
        // make the solid {2, 12}.
        const int first = static_cast<int>(indices.size() / 3);
        const glm::vec3 lo = center - half, hi = center + half;
        Quad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z});
        Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z});
        Quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z});
        Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z});
        Quad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z});
        solids.push_back({first, static_cast<int>(indices.size() / 3) - first});
    }
};
