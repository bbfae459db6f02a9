#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "quarn/math/vector.h"
#include "quarn/objects/node.h"

namespace quarn::graphics {
class Image;
class PixelBuffer;
}

namespace quarn::objects {
class Terrain;
}

namespace quarn::fx {

// One plant: where it stands, its turn about the vertical axis and its size.
struct VegetationItem
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float sinA = 0.0f;
    float cosA = 1.0f;
    float scale = 1.0f;
    float unused = 0.0f;
};
static_assert(sizeof(VegetationItem) == 28);

// Holds many plants in a k-d tree packed into one block (12-byte inner nodes,
// leaves of items stored inline) and, on every cull, hands its Vegetation
// visual only the plants whose leaves overlap the view's box.
class VegetationBSPTree : public quarn::objects::Node
{
public:
    static constexpr std::uint32_t NODE_BYTES = 12;
    using ItemVisitor = std::function<void(const VegetationItem&)>;

    VegetationBSPTree();
    VegetationBSPTree(const VegetationBSPTree& other);

    void addInstance(const quarn::math::Vector& position, float scale, float angle);
    // Scatters count plants over the flatter parts of the terrain.
    void addInstances(const quarn::objects::Terrain& terrain, float heightOffset, unsigned count);
    // One plant for every pixel brighter than 0.3, jittered within its
    // cell, scaled and lifted by the brightness. An empty map is refused.
    void addInstancesFromMap(const quarn::objects::Terrain& terrain, const quarn::graphics::PixelBuffer& map,
        float lift);
    // The form scripts call, with a loaded image.
    void addInstancesFromImage(const quarn::objects::Terrain& terrain, const quarn::graphics::Image& map, float lift);
    void buildTree();

    // Every item of every leaf whose side of the splits overlaps the box.
    void query(const quarn::math::Vector& minimum, const quarn::math::Vector& maximum, const ItemVisitor& visit) const;

    const std::vector<VegetationItem>& getItems() const { return m_items; }
    const std::vector<std::uint8_t>& getTree() const { return m_tree; }

    float getBoundingSphere(quarn::math::Vector& center) override;
    void getBoundingBox(quarn::math::Vector& minimum, quarn::math::Vector& maximum) override;
    void traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum) override;
    Node* clone() const override { return new VegetationBSPTree(*this); }

private:
    void build(VegetationItem* items, std::uint32_t count);
    void appendLeaf(const VegetationItem* items, std::uint32_t count);
    void walk(std::size_t node, const quarn::math::Vector& minimum, const quarn::math::Vector& maximum,
        const ItemVisitor& visit) const;
    void visitLeaf(std::size_t first, std::uint32_t count, const ItemVisitor& visit) const;

    std::vector<std::uint8_t> m_tree;
    quarn::math::Vector m_viewMin;
    quarn::math::Vector m_viewMax;
    std::vector<VegetationItem> m_items;
    quarn::math::Vector m_boundsMin;
    quarn::math::Vector m_boundsMax;
};

} // namespace quarn::fx
