/*
 * Gives tests a component that feeds a box to a navmesh bake without any physics collider. A
 * surface's bake reads its layer and calls CollectNavMeshGeometry, which adds corners, faces and a
 * solid mark in that order.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshSource.h"

// An axis-aligned box of `size` around its object, as a collider would hand it to a bake.
class NavTestBox : public engine::Component, public engine::NavMeshSource {
public:
    engine::Vector3 size{1, 1, 1};

    void CollectNavMeshGeometry(engine::NavMeshGeometry& out) const override {
        const engine::Vector3 c = transform().position();
        // Half the extent on each axis after scaling. Rotation is not applied, so a turned object
        // still yields an upright box.
        const engine::Vector3 h = engine::Vector3::Scale(size, transform().lossyScale()) * 0.5f;
        int v[8];
        // The bits of i choose the side: 1 for x, 2 for y, 4 for z. Corner 5 is thus +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            v[i] = out.AddVertex(
                {c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)});
        // Taken before the faces go in, so that MarkSolid starts at this box's first triangle and
        // not at those of earlier sources.
        const int first = out.triangleCount();
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            out.AddTriangle(v[f[0]], v[f[1]], v[f[2]]);
            out.AddTriangle(v[f[0]], v[f[2]], v[f[3]]);
        }
        out.MarkSolid(first);
    }
    int navMeshLayer() const override { return gameObject().layer; }
};

// These are layer numbers; a layer mask needs 1 << number.
constexpr int kGroundLayer = 8;
constexpr int kObstacleLayer = 9;
constexpr int kOtherLayer = 10;

inline NavTestBox* MakeNavTestBox(const char* name, engine::Vector3 center, engine::Vector3 size, int layer) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->layer = layer;
    go->transform().SetPosition(center);
    auto* box = go->AddComponent<NavTestBox>();
    box->size = size;
    return box;
}

// Ground 20 x 10 with its top at y = 0.
inline NavTestBox* MakeNavTestGround() {
    return MakeNavTestBox("Ground", {0, -0.25f, 0}, {20, 0.5f, 10}, kGroundLayer);
}
