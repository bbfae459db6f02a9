#pragma once

#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/model/worldmodellistener.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/navigation/navmesh.h"

namespace quarn::pebblewick {

// The level's navigation mesh over the level geometry inside a box; the
// creatures plan their routes on it. It is built once per level: at the
// world's first restore, or earlier when a creature asks for it first.
class Navigation : public Entity, public WorldModelListener
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"navigation"};

    Navigation();
    // Shares the mesh.
    Navigation(const Navigation& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new Navigation(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // The mesh's debug visual keeps the look it was made with.
    void applyMaterial(renderer::LevelRenderPass*) override {}
    void update(double, double) override {}
    void afterRestore() override;

    // Replaces the mesh by one built from the Crystal and Statical entities
    // whose boxes lie in or overlap the box, and hangs its debug visual into
    // the current stage. A build that fails is logged and leaves an empty mesh.
    void buildNavMesh();

    // The mesh, built first when the entity is in a world that has not been
    // restored yet: a fresh level would otherwise leave creatures without
    // routes until the first restore.
    quarn::navigation::NavMesh* getNavMesh();
    // The mesh as it is, null before any build.
    quarn::navigation::NavMesh* peekNavMesh() const { return m_navMesh.get(); }
    void setNavMesh(quarn::navigation::NavMesh* mesh) { m_navMesh = mesh; }

    quarn::math::AxisAlignedBox getAabox() const { return quarn::math::AxisAlignedBox(m_minimum, m_maximum); }
    void setAabox(const quarn::math::AxisAlignedBox& box);

    // Whether a node's world box (a, b) counts as inside the box (min, max):
    // both corners within TOLERANCE of it, or the two boxes overlapping.
    static bool accepts(const quarn::math::Vector& minimum, const quarn::math::Vector& maximum,
                        const quarn::math::Vector& a, const quarn::math::Vector& b);
    static constexpr float TOLERANCE = 0.001f;

private:
    quarn::navigation::NavMeshRefPtr m_navMesh;
    quarn::math::Vector m_minimum;
    quarn::math::Vector m_maximum;
};

using NavigationRefPtr = quarn::core::RefPtr<Navigation>;

} // namespace quarn::pebblewick
