#pragma once

// What the crystal, performator and rope tests share: crystals of box
// meshes on the world's Bullet test stage, and a closed noisy rock.

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "apps/pebblewick/model/crystal.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "quarn/assets/resource.h"
#include "quarn/modules/mesh/meshsplitter.h"
#include "tests/apps/pebblewick/model/worldtestsupport.h"

namespace quarn::pebblewick::test {

// A scene node as a resource, as the preloader holds stone models.
class NodeResource : public quarn::assets::Resource
{
public:
    explicit NodeResource(quarn::objects::Node* node) : m_node(node) {}
    quarn::core::RefCounted* data() override { return m_node.get(); }
    std::uint32_t size() const override { return 0; }

private:
    quarn::objects::NodeRefPtr m_node;
};

// A closed unit sphere of shared vertices with radial noise, scaled.
inline RefPtr<quarn::bullet::test::MeshVisual> rockMesh(int slices, int stacks, float radius, unsigned seed)
{
    std::vector<float> p = {0.0f, radius, 0.0f};
    std::uint32_t state = seed;
    auto noise = [&state] {
        state = state * 1664525u + 1013904223u;
        return 0.85f + 0.3f * float(state >> 8) / float(1u << 24);
    };
    const float pi = 3.14159265f;
    for (int r = 1; r < stacks; ++r)
        for (int s = 0; s < slices; ++s) {
            const float theta = pi * float(r) / float(stacks), phi = 2.0f * pi * float(s) / float(slices);
            const float f = radius * noise();
            p.insert(p.end(), {f * std::sin(theta) * std::cos(phi), f * std::cos(theta),
                               -f * std::sin(theta) * std::sin(phi)});
        }
    p.insert(p.end(), {0.0f, -radius, 0.0f});
    const std::uint32_t bottom = std::uint32_t(p.size() / 3 - 1);
    auto ring = [slices](int r, int s) { return std::uint32_t(1 + (r - 1) * slices + s % slices); };
    std::vector<std::uint32_t> indices;
    for (int s = 0; s < slices; ++s)
        indices.insert(indices.end(), {0, ring(1, s), ring(1, s + 1)});
    for (int r = 1; r + 1 < stacks; ++r)
        for (int s = 0; s < slices; ++s)
            indices.insert(indices.end(), {ring(r, s), ring(r + 1, s), ring(r + 1, s + 1), ring(r, s),
                                           ring(r + 1, s + 1), ring(r, s + 1)});
    for (int s = 0; s < slices; ++s)
        indices.insert(indices.end(), {ring(stacks - 1, s), bottom, ring(stacks - 1, s + 1)});
    RefPtr<quarn::bullet::test::MeshVisual> visual = new quarn::bullet::test::MeshVisual(p, indices);
    visual->updateMeshIfDirty();
    return visual;
}

// The volume a visual encloses.
inline float volumeOf(quarn::objects::Visual& visual)
{
    quarn::mesh::MeshSplitter splitter;
    splitter.readVertices(visual);
    splitter.readTriangles(visual);
    splitter.sortTriangles();
    return splitter.computeVolume(1);
}

// Every edge, its corners taken by position, met as often one way as the
// other: the surface is closed.
inline bool isWatertight(quarn::objects::Visual& visual)
{
    quarn::mesh::MeshSplitter splitter;
    splitter.readVertices(visual);
    splitter.readTriangles(visual);
    using Key = std::tuple<long, long, long>;
    auto key = [&splitter](std::uint32_t v) {
        const Vector p = splitter.getPosition(v);
        return Key(std::lround(p.x * 1e3f), std::lround(p.y * 1e3f), std::lround(p.z * 1e3f));
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (const auto& t : splitter.getTriangles())
        for (int i = 0; i < 3; ++i) {
            const Key a = key(t.v[i]), b = key(t.v[(i + 1) % 3]);
            if (a != b)
                ++edges[{a, b}];
        }
    for (const auto& [edge, count] : edges) {
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count)
            return false;
    }
    return !edges.empty();
}

class CrystalFixture : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        seedGameGenerators(7);
    }

    // A crystal with a box mesh of the given half extent.
    RefPtr<Crystal> addCrystal(const Vector& at, float mass, Entity::BodyBehavior body = Entity::BO_DYNAMIC,
                               float half = 0.5f, const std::string& name = "crystal")
    {
        RefPtr<Crystal> crystal = new Crystal;
        crystal->setNode(boxNode(at, half, name).get());
        crystal->setBodyBehavior(body);
        crystal->setMass(mass);
        world->addEntity(crystal.get());
        return crystal;
    }
};

} // namespace quarn::pebblewick::test
