/*
 * Keeps plants in a k-d tree packed into raw bytes and, on each cull, passes those around the view
 * to the instanced visual. The adders append to m_items and grow the bounds; buildTree then sorts
 * a copy of the items into m_tree, which query walks. The tree is a snapshot: the bulk adders
 * rebuild it themselves, but after addInstance alone the caller must run buildTree before queries
 * find the new plants. build and walk share one node layout and have to change together.
 */
#include "quarn/modules/fx/vegetationbsptree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/math/axisalignedbox.h"
#include "quarn/math/frustum.h"
#include "quarn/math/random.h"
#include "quarn/modules/fx/vegetation.h"
#include "quarn/scene/terrain/terrain.h"
#include "quarn/visuals/meshseeder.h"

namespace quarn::fx {

using quarn::math::Vector;

namespace {

constexpr float FAR = std::numeric_limits<float>::max();
// A left part below this many items is a leaf, a right part below the half.
constexpr std::uint32_t LEFT_LEAF_LIMIT = 18;
// Of 17 items, the left 8 become a leaf and the right 9 a node of their own, with leaves of 4 and
// 5. No leaf holds more than 8, so its count fits the one byte a node has for it.
constexpr std::uint32_t RIGHT_LEAF_LIMIT = 9;
constexpr float SLOPE_LIMIT = 0.1f;
constexpr int DRAWS_PER_ITEM = 1000;

float coordinate(const VegetationItem& item, int axis)
{
    return axis == 0 ? item.x : axis == 1 ? item.y : item.z;
}

float component(const Vector& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

VegetationBSPTree::VegetationBSPTree()
    : m_boundsMin(FAR, FAR, FAR, 1.0f), m_boundsMax(-FAR, -FAR, -FAR, 1.0f)
{
}

// The copy builds a tree of its own on its next build.
VegetationBSPTree::VegetationBSPTree(const VegetationBSPTree& other)
    : Node(other), m_viewMin(other.m_viewMin), m_viewMax(other.m_viewMax), m_items(other.m_items),
      m_boundsMin(other.m_boundsMin), m_boundsMax(other.m_boundsMax)
{
}

void VegetationBSPTree::addInstance(const Vector& position, float scale, float angle)
{
    VegetationItem item;
    item.x = position.x;
    item.y = position.y;
    item.z = position.z;
    item.sinA = std::sin(angle);
    item.cosA = std::cos(angle);
    item.scale = scale;
    m_items.push_back(item);
    m_boundsMin = Vector(std::min(m_boundsMin.x, item.x), std::min(m_boundsMin.y, item.y),
        std::min(m_boundsMin.z, item.z), 1.0f);
    m_boundsMax = Vector(std::max(m_boundsMax.x, item.x), std::max(m_boundsMax.y, item.y),
        std::max(m_boundsMax.z, item.z), 1.0f);
    markAncestorsDirty(DIRTY_BOUNDS);
}

// Draws random spots, keeps the flat ones and gives each plant a random turn at scale 1. If one
// plant finds no spot in 1000 draws the whole run ends, so fewer than count may be placed; the
// tree is rebuilt either way.
void VegetationBSPTree::addInstances(const quarn::objects::Terrain& terrain, float heightOffset, unsigned count)
{
    // The local generator starts from the shared seed source, which is then advanced so that the
    // next call scatters differently.
    quarn::math::Random random(quarn::visuals::MeshSeeder::seedSource().getState());
    quarn::visuals::MeshSeeder::seedSource().next();
    const float sizeX = terrain.getExtentX();
    const float sizeZ = terrain.getExtentY();
    const auto draw = [&random](float low, float high) {
        const float u = static_cast<float>(random.next());
        return high > low ? low + u * (high - low) : u;
    };
    unsigned placed = 0;
    for (; placed < count; ++placed) {
        bool found = false;
        float x = 0.0f, z = 0.0f, h = 0.0f;
        for (int attempt = 0; attempt < DRAWS_PER_ITEM && !found; ++attempt) {
            // The terrain is taken as centred on the origin. Stopping one unit short of the far
            // edge keeps the slope samples at x + 1 and z + 1 on it.
            x = draw(-sizeX / 2, sizeX / 2 - 1);
            z = draw(-sizeZ / 2, sizeZ / 2 - 1);
            h = terrain.getHeight(x, z);
            const float slope = std::fabs(terrain.getHeight(x + 1, z) - h) + std::fabs(terrain.getHeight(x, z + 1) - h);
            found = slope < SLOPE_LIMIT;
        }
        if (!found)
            break;
        addInstance(Vector(x, h + heightOffset, z, 1.0f), 1.0f,
            static_cast<float>(random.next()) * 2.0f * std::numbers::pi_v<float>);
    }
    QUARN_LOG(LOG_INFO) << "Added " << placed << " instances" << std::endl;
    buildTree();
}

// Lays the map over the terrain with its first row at the highest z and its first column at the
// lowest x. Dark pixels draw no random numbers, so changing the threshold also moves the plants
// after them.
void VegetationBSPTree::addInstancesFromMap(const quarn::objects::Terrain& terrain,
    const quarn::graphics::PixelBuffer& map, float lift)
{
    if (map.getWidth() == 0 || map.getHeight() == 0)
        throw quarn::core::Exception("Density map for vegetation is empty");
    // Whatever the map's own layout, its pixels are read as red, green, blue bytes.
    quarn::graphics::Image rgb;
    rgb.copyFrom(map);
    if (!(rgb.getPixelFormat() == quarn::graphics::PixelFormat::RGB888))
        rgb.setPixelFormat(quarn::graphics::PixelFormat::RGB888);
    quarn::math::Random random(quarn::visuals::MeshSeeder::seedSource().getState());
    quarn::visuals::MeshSeeder::seedSource().next();
    const float sizeX = terrain.getExtentX();
    const float sizeZ = terrain.getExtentY();
    const float cellWidth = sizeX / static_cast<float>(rgb.getWidth());
    const float cellHeight = sizeZ / static_cast<float>(rgb.getHeight());
    const auto jitter = [&random](float range) { return static_cast<float>(random.next() * 2.0 - 1.0) * range; };
    unsigned placed = 0;
    {
        quarn::graphics::PixelBuffer::ReadLock lock(rgb);
        const std::uint8_t* pixel = lock.bytes();
        float z = sizeZ / 2;
        for (std::uint32_t row = 0; row < rgb.getHeight(); ++row, z -= cellHeight) {
            float x = -sizeX / 2;
            for (std::uint32_t column = 0; column < rgb.getWidth(); ++column, x += cellWidth, pixel += 3) {
                const float luminance = (0.299f * pixel[0] + 0.587f * pixel[1] + 0.114f * pixel[2]) / 255.0f;
                // For greys the weights sum to 1, so 76 gives 0.298 and is skipped, while 77 gives
                // 0.302 and is planted.
                if (luminance <= 0.3f)
                    continue;
                // Jitter can reach a whole cell either way, so edge plants are pulled back onto
                // the terrain before its height is read.
                const float px = std::clamp(x + jitter(cellWidth), -sizeX / 2, sizeX / 2);
                const float pz = std::clamp(z + jitter(cellHeight), -sizeZ / 2, sizeZ / 2);
                addInstance(Vector(px, terrain.getHeight(px, pz) + luminance * lift, pz, 1.0f), luminance,
                    static_cast<float>(random.next()) * 2.0f * std::numbers::pi_v<float>);
                ++placed;
            }
        }
    }
    QUARN_LOG(LOG_INFO) << "Added " << placed << " instances" << std::endl;
    if (auto* vegetation = dynamic_cast<Vegetation*>(getVisual()))
        vegetation->reserveForInstances(static_cast<std::uint32_t>(m_items.size()));
    buildTree();
}

void VegetationBSPTree::addInstancesFromImage(const quarn::objects::Terrain& terrain,
    const quarn::graphics::Image& map, float lift)
{
    addInstancesFromMap(terrain, map, lift);
}

void VegetationBSPTree::buildTree()
{
    m_tree.clear();
    m_tree.shrink_to_fit();
    const auto count = static_cast<std::uint32_t>(m_items.size());
    // A split needs an item on each side: a single item would give a left count of 0, which walk
    // takes for an inner node.
    if (count < 2)
        return;
    QUARN_LOG(LOG_INFO) << "Building BSP tree for " << count << " instances" << std::endl;
    // Room for the items plus two nodes for every eight items begun. 17 items reserve 476 + 72 =
    // 548 bytes and use 500, so the block does not grow during the build.
    const std::size_t planned = count * sizeof(VegetationItem) + ((count + 7) >> 3) * 24;
    m_tree.reserve(planned);
    std::vector<VegetationItem> items = m_items;
    build(items.data(), count);
    QUARN_LOG(LOG_INFO) << "Allocated " << m_tree.capacity() / 1024 << "k for BSP tree, " << m_tree.size() / 1024
                        << "k used" << std::endl;
}

void VegetationBSPTree::appendLeaf(const VegetationItem* items, std::uint32_t count)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(items);
    m_tree.insert(m_tree.end(), bytes, bytes + count * sizeof(VegetationItem));
}

// Writes one node, then its left side, then its right side. Bytes 0 to 2 hold the axis and the two
// leaf counts, 4 to 7 the distance to the right side, 8 to 11 the split value. Needs at least two
// items, and reorders them.
void VegetationBSPTree::build(VegetationItem* items, std::uint32_t count)
{
    Vector lo(FAR, FAR, FAR, 1.0f), hi(-FAR, -FAR, -FAR, 1.0f);
    for (std::uint32_t i = 0; i < count; ++i) {
        lo = Vector(std::min(lo.x, items[i].x), std::min(lo.y, items[i].y), std::min(lo.z, items[i].z), 1.0f);
        hi = Vector(std::max(hi.x, items[i].x), std::max(hi.y, items[i].y), std::max(hi.z, items[i].z), 1.0f);
    }
    const Vector extent(hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 0.0f);
    // The longest side is split; on a tie the later axis wins, so extents (5, 5, 1) give y.
    const int axis = extent.x > extent.y && extent.x > extent.z ? 0 : extent.y > extent.z ? 1 : 2;
    std::stable_sort(items, items + count, [axis](const VegetationItem& a, const VegetationItem& b) {
        return coordinate(a, axis) < coordinate(b, axis);
    });
    const std::uint32_t half = count / 2;
    // The split is the first value of the right half. Items equal to it can also end the left
    // half, hence the inclusive comparisons in walk.
    const float split = coordinate(items[half], axis);

    const std::size_t node = m_tree.size();
    // Zeroed so that a side which is an inner node keeps a count of 0. The node is held as an
    // index, since appending can move the block.
    m_tree.resize(node + NODE_BYTES, 0);
    m_tree[node] = static_cast<std::uint8_t>(axis);
    std::memcpy(&m_tree[node + 8], &split, sizeof split);
    if (count < LEFT_LEAF_LIMIT) {
        m_tree[node + 1] = static_cast<std::uint8_t>(half);
        appendLeaf(items, half);
    } else {
        build(items, half);
    }
    // The right side's distance in bytes: leaves of 28-byte items leave it
    // off any coarser grid.
    const auto offset = static_cast<std::uint32_t>(m_tree.size() - node);
    // Known only once the left side is written. For 16 items the left leaf takes 8 * 28 bytes, so
    // the right one starts 12 + 224 = 236 bytes after the node.
    std::memcpy(&m_tree[node + 4], &offset, sizeof offset);
    if (count - half < RIGHT_LEAF_LIMIT) {
        m_tree[node + 2] = static_cast<std::uint8_t>(count - half);
        appendLeaf(items + half, count - half);
    } else {
        build(items + half, count - half);
    }
}

void VegetationBSPTree::query(const Vector& minimum, const Vector& maximum, const ItemVisitor& visit) const
{
    if (!m_tree.empty())
        walk(0, minimum, maximum, visit);
}

// No item is tested against the box itself, so the visitor also gets plants outside it that share
// a leaf with others.
void VegetationBSPTree::visitLeaf(std::size_t first, std::uint32_t count, const ItemVisitor& visit) const
{
    for (std::uint32_t i = 0; i < count; ++i) {
        VegetationItem item;
        std::memcpy(&item, &m_tree[first + i * sizeof(VegetationItem)], sizeof item);
        visit(item);
    }
}

// Expects the start of a node written by build. With a split of 10, a box from 4 to 10 on that
// axis visits both sides, one from 11 to 20 only the right.
void VegetationBSPTree::walk(std::size_t node, const Vector& minimum, const Vector& maximum,
    const ItemVisitor& visit) const
{
    const int axis = m_tree[node];
    float split = 0.0f;
    std::uint32_t offset = 0;
    std::memcpy(&split, &m_tree[node + 8], sizeof split);
    std::memcpy(&offset, &m_tree[node + 4], sizeof offset);
    if (split >= component(minimum, axis)) {
        if (m_tree[node + 1])
            visitLeaf(node + NODE_BYTES, m_tree[node + 1], visit);
        else
            walk(node + NODE_BYTES, minimum, maximum, visit);
    }
    if (component(maximum, axis) >= split) {
        if (m_tree[node + 2])
            visitLeaf(node + offset, m_tree[node + 2], visit);
        else
            walk(node + offset, minimum, maximum, visit);
    }
}

void VegetationBSPTree::getBoundingBox(Vector& minimum, Vector& maximum)
{
    minimum = m_boundsMin;
    maximum = m_boundsMax;
}

// Half the box's diagonal around its centre: corners (0, 0, 0) and (6, 0, 8) give centre (3, 0, 4)
// and radius 5.
float VegetationBSPTree::getBoundingSphere(Vector& center)
{
    center = Vector((m_boundsMin.x + m_boundsMax.x) / 2, (m_boundsMin.y + m_boundsMax.y) / 2,
        (m_boundsMin.z + m_boundsMax.z) / 2, 1.0f);
    const Vector d(m_boundsMax.x - center.x, m_boundsMax.y - center.y, m_boundsMax.z - center.z, 0.0f);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Replaces the plants of the previous cull with those of this view before the base class goes on
// with the traversal. A visual of another kind gets the base traversal alone.
void VegetationBSPTree::traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum)
{
    if (auto* vegetation = dynamic_cast<Vegetation*>(getVisual())) {
        vegetation->reserveForInstances(static_cast<std::uint32_t>(m_items.size()));
        vegetation->clearInstances();
        const quarn::math::AxisAlignedBox box = frustum.boundingBox();
        m_viewMin = box.minimum;
        m_viewMax = box.maximum;
        query(m_viewMin, m_viewMax, [vegetation](const VegetationItem& item) {
            const float position[3] = {item.x, item.y, item.z};
            vegetation->addInstance(position, item.scale, item.sinA, item.cosA);
        });
    }
    Node::traverseCull(visitor, frustum);
}

} // namespace quarn::fx
