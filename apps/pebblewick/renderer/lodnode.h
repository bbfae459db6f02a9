#pragma once

#include <vector>

#include "apps/pebblewick/renderer/detaillevel.h"
#include "quarn/graphics/material.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::renderer {

// A node drawn at one of several levels of detail, chosen every frame by
// how far its bounding sphere lies in front of the camera. Everything but
// culling (plain walks, ray tests, controller updates) sees the first, full
// level only.
//
// The material of the baked far meshes is held by its engine base type: the
// game's materials sit beside this library and link it, so it cannot name
// their classes.
class LODNode : public quarn::objects::Node
{
public:
    using DetailLevelList = std::vector<DetailLevelRefPtr>;

    LODNode();
    ~LODNode() override;

    void traverse(quarn::objects::Visitor& visitor, int code) override;
    void traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum) override;
    void traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray& ray) override;
    void update(double time, double deltaTime) override;

    // Appends the level, keeps the list sorted by ascending distance (equal
    // distances stay in the order they came) and makes its node a child.
    void addDetailLevel(DetailLevel* level);
    // Takes the first entry that is the level out of the list; its node
    // stays a child.
    void removeDetailLevel(DetailLevel* level);
    void clearDetailLevels() { m_detailLevels.clear(); }
    const DetailLevelList& getDetailLevels() const { return m_detailLevels; }
    // The node of the first level, or null without levels.
    quarn::objects::Node* firstLevelNode() const;

    quarn::graphics::Material* getLodMaterial() const { return m_lodMaterial.get(); }
    void setLodMaterial(quarn::graphics::Material* material) { m_lodMaterial = material; }

    // The index of the level drawn for a bounding sphere of that radius
    // whose centre lies depth in front of the camera, or -1 for none.
    int selectLevel(float depth, float radius) const;

private:
    void sortLevels();

    DetailLevelList m_detailLevels;
    quarn::graphics::MaterialRefPtr m_lodMaterial;
};

using LODNodeRefPtr = quarn::core::RefPtr<LODNode>;

} // namespace quarn::pebblewick::renderer
