/*
 * Turns the pieces of a level into a tree of LODNodes, each with a near level of real pieces and a
 * far level of one baked mesh. bakeLodTextures runs the steps in order: collect the textures into
 * an atlas, bake and write it, group the pieces, then build the far meshes. The atlas has to be
 * baked before the meshes, whose texture coordinates point into it. The grouping moves nodes to
 * new parents, and the building then works from the innermost groups outwards, handing the one
 * atlas material down from the root.
 */
#include "apps/pebblewick/level/lodbuilder.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/level/levelcachefile.h"
#include "apps/pebblewick/materials/lodmaterial.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/textureatlas.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/dds/ddsexporter.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visual.h"
#include "quarn/scene/buffercompiler.h"
#include "quarn/visuals/meshbakeratlas.h"

namespace quarn::pebblewick::renderer {

namespace {

using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

constexpr std::uint32_t ATLAS_SIZE = 2048;
// The factor limits both the size ratio and the distance of neighbours. It grows 2, 2.5, 3.125 and
// so on, reaching about 57 in the sixteenth pass, so close pieces of like size join first and the
// distant or unlike ones later.
constexpr float FIRST_FACTOR = 2.0f;
constexpr float FACTOR_GROWTH = 1.25f;

// The atlas as the mesh baker asks for it: entries found by the texture's
// pixels, as the atlas itself adds them.
class AtlasLookup
{
public:
    // Only a reference is kept, so the atlas must outlive the lookup.
    explicit AtlasLookup(const quarn::graphics::TextureAtlas& atlas) : m_atlas(atlas) {}

    // Compares pixel buffers by address: two textures sharing one buffer find the same entry,
    // while equal pixels in separate buffers do not. The result is null when the atlas has no such
    // entry.
    const quarn::graphics::TextureAtlas::Entry* findEntry(const quarn::graphics::Texture& texture) const
    {
        for (const auto& entry : m_atlas.getEntries())
            if (entry->sourceBuffer.get() == texture.getPixelBuffer())
                return entry.get();
        return nullptr;
    }
    void remapTextureCoordinates(quarn::graphics::VertexBuffer& vertices,
                                 const quarn::graphics::Texture& texture) const
    {
        m_atlas.remapTextureCoordinates(vertices, texture);
    }

private:
    const quarn::graphics::TextureAtlas& m_atlas;
};

void collectMaterialTexture(quarn::graphics::Material* material, quarn::graphics::TextureAtlas& atlas)
{
    if (!material)
        return;
    // Reading the shader rebuilds a dirty material first.
    quarn::graphics::Shader* shader = material->shader();
    quarn::graphics::TextureState* textures = shader ? shader->getTextureState() : nullptr;
    // Only the texture in unit 0 goes into the atlas; a material without a shader, texture state
    // or texture adds nothing.
    quarn::graphics::Texture* texture = textures ? textures->textureUnit(0).getTexture().get() : nullptr;
    if (texture)
        atlas.addTexture(*texture);
}

// Hidden nodes count too: they may be shown later and then need their
// texture in the atlas.
void collectLodTextures(Node& node, quarn::graphics::TextureAtlas& atlas)
{
    if (quarn::objects::Visual* visual = node.getVisual())
        for (quarn::graphics::Material* material : visual->materials())
            collectMaterialTexture(material, atlas);
    for (const NodeRefPtr& child : node.getChildren())
        collectLodTextures(*child, atlas);
}

void writeAtlas(quarn::graphics::Image& image, const std::string& name)
{
    std::ostringstream out(std::ios::binary);
    quarn::dds::DDSExporter exporter;
    // The export goes to memory first, so a failure throws before the cache file is written.
    if (!exporter.exportStream(out, image))
        QUARN_THROW(quarn::core::Exception, "Couldn't export the texture atlas '" + name + "'");
    LevelCacheFile::writeFile(name, out.str());
}

// One piece during one pass. A live record has an index of 1 or more and a node; index 0 with a
// null node marks it as consumed. The node pointers own nothing and rely on the caller's list of
// references.
struct ClusterRecord
{
    std::size_t index = 0;
    Node* node = nullptr;
    std::vector<Node*> neighbours;
};

// Compares each piece with all the others, so the work grows with the square of their number. The
// records keep the order of the nodes.
std::vector<ClusterRecord> makeRecords(const std::vector<NodeRefPtr>& nodes, float factor)
{
    const std::size_t count = nodes.size();
    std::vector<quarn::math::Vector> centers(count);
    std::vector<float> radii(count);
    for (std::size_t i = 0; i < count; ++i)
        radii[i] = nodes[i]->getBoundingSphere(centers[i]);
    std::vector<ClusterRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        ClusterRecord& record = records[i];
        record.index = i + 1;
        record.node = nodes[i].get();
        for (std::size_t j = 0; j < count; ++j) {
            if (j == i)
                continue;
            const float larger = std::max(radii[i], radii[j]);
            const float smaller = std::min(radii[i], radii[j]);
            // A point (radius 0) has no size to compare: the ratio fails.
            if (!(larger / smaller < factor))
                continue;
            const quarn::math::Vector d = centers[i] - centers[j];
            const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // With radii 4 and 3 and factor 2, the size ratio 1.33 passes and the centres must be
            // less than 7 apart, which means overlapping spheres. Larger factors allow a gap
            // between them.
            if (distance < (radii[i] + radii[j]) * factor * 0.5f)
                record.neighbours.push_back(nodes[j].get());
        }
        // A lone neighbour is not enough to start a group. A group of two can still come about in
        // clusterPass, when a longer list shrinks as others take its pieces.
        if (record.neighbours.size() < 2)
            record.neighbours.clear();
    }
    return records;
}

void consume(ClusterRecord& record)
{
    record.index = 0;
    record.node = nullptr;
    record.neighbours.clear();
}

// Greedy grouping: the piece with the most neighbours takes them all, and this repeats until each
// piece has gone into exactly one entry of the result. For four pieces in a row where only
// adjacent ones are near, pieces 2 and 3 have two neighbours each; 3 wins the tie by its higher
// index and takes 2 and 4, and piece 1 goes on alone.
std::vector<NodeRefPtr> clusterPass(const std::vector<NodeRefPtr>& nodes, float factor, float clip)
{
    QUARN_LOG(LOG_DEBUG) << nodes.size() << "   " << factor << " nodes" << std::endl;
    std::vector<ClusterRecord> records = makeRecords(nodes, factor);
    std::vector<NodeRefPtr> next;
    std::unordered_set<Node*> taken;
    for (;;) {
        // Sorted again each round because the lists shrink. Live indices are unique, so the order,
        // and with it the tree, depends only on the input.
        std::stable_sort(records.begin(), records.end(), [](const ClusterRecord& a, const ClusterRecord& b) {
            if (a.neighbours.size() != b.neighbours.size())
                return a.neighbours.size() > b.neighbours.size();
            return a.index > b.index;
        });
        // Consumed records sort last: a consumed first means all are.
        if (records.empty() || !records.front().node)
            break;
        ClusterRecord& first = records.front();
        taken.clear();
        taken.insert(first.node);
        if (first.neighbours.empty()) {
            // Goes on unchanged and may still join a group in a later pass with a larger factor.
            next.emplace_back(first.node);
        } else {
            LODNodeRefPtr group(new LODNode);
            group->setName(first.node->getName());
            group->addDetailLevel(DetailLevelRefPtr(new DetailLevel(clip)).get());
            Node* level = group->firstLevelNode();
            level->addChild(first.node);
            for (Node* neighbour : first.neighbours) {
                taken.insert(neighbour);
                level->addChild(neighbour);
            }
            next.emplace_back(group.get());
        }
        consume(first);
        for (ClusterRecord& record : records) {
            if (!record.node)
                continue;
            if (taken.count(record.node)) {
                consume(record);
                continue;
            }
            auto& list = record.neighbours;
            // A piece already placed must not be hung under a second group, so it leaves the lists
            // of the others.
            list.erase(std::remove_if(list.begin(), list.end(), [&](Node* n) { return taken.count(n) != 0; }),
                       list.end());
        }
    }
    return next;
}

// What a node adds to the far mesh of the LODNode above it.
int addLodGeometry(Node& node, quarn::visuals::MeshBaker& baker)
{
    if (auto* lod = dynamic_cast<LODNode*>(&node)) {
        Node* first = lod->firstLevelNode();
        // Only the first level counts, so the far mesh already baked for an inner LODNode is not
        // baked in again on top of its pieces.
        return first ? addLodGeometry(*first, baker) : 0;
    }
    int added = 0;
    if (quarn::objects::Visual* visual = node.getVisual()) {
        // The absolute matrix replaces the chain of parent transforms, which the single mesh no
        // longer has.
        baker.addVisual(node.matrixAbsolute(), *visual);
        ++added;
    }
    // Hidden children are left out here, although their textures are in the atlas. The node passed
    // in is not checked itself; that is up to the caller.
    for (const NodeRefPtr& child : node.getChildren())
        if (!child->isHidden())
            added += addLodGeometry(*child, baker);
    return added;
}

} // namespace

LODNodeRefPtr clusterLodNodes(float clip, Node& group, int passes)
{
    // A copy holding references: the passes move the nodes to new parents, which changes the
    // group's own child list and must not free them.
    std::vector<NodeRefPtr> nodes(group.getChildren().begin(), group.getChildren().end());
    float factor = FIRST_FACTOR;
    for (int pass = 0; pass < passes; ++pass) {
        // The result of one pass is the input of the next, so groups can end up inside larger
        // groups. With 0 passes the children hang directly under the root.
        nodes = clusterPass(nodes, factor, clip);
        factor *= FACTOR_GROWTH;
    }
    LODNodeRefPtr root(new LODNode);
    root->addDetailLevel(DetailLevelRefPtr(new DetailLevel(clip)).get());
    Node* level = root->firstLevelNode();
    for (const NodeRefPtr& node : nodes)
        level->addChild(node.get());
    return root;
}

LODNodeRefPtr bakeLodTextures(float clip, Node& group, const std::string& levelPath)
{
    quarn::graphics::TextureAtlas atlas;
    collectLodTextures(group, atlas);
    quarn::graphics::ImageRefPtr image(new quarn::graphics::Image);
    atlas.bake(ATLAS_SIZE, ATLAS_SIZE, quarn::graphics::PixelFormat::RGBA8888, image.get());
    const std::string name = levelPath + "_baked.dds";
    if (image->getFormat().getWidth() > 0 && image->getFormat().getHeight() > 0)
        writeAtlas(*image, name);

    LODNodeRefPtr root = clusterLodNodes(clip, group);
    quarn::pebblewick::materials::LODMaterialRefPtr material(new quarn::pebblewick::materials::LODMaterial);
    // Setting the file name marks it dirty: its shader is built on first use.
    material->setAtlasFilename(name);
    // Must be set before the build, which reads the material from the root for its mesh and passes
    // it to the inner nodes.
    root->setLodMaterial(material.get());
    buildLodNodes(clip, *root, atlas);
    return root;
}

void buildLodNodes(float clip, LODNode& lodNode, quarn::graphics::TextureAtlas& atlas)
{
    quarn::visuals::MeshBaker baker;
    int added = 0;
    if (Node* first = lodNode.firstLevelNode()) {
        const Node::ChildList children = first->getChildren();
        for (const NodeRefPtr& child : children) {
            if (child->isHidden())
                continue;
            if (auto* inner = dynamic_cast<LODNode*>(child.get())) {
                inner->setLodMaterial(lodNode.getLodMaterial());
                // The inner node gets its own far level first. Its pieces are then added to this
                // mesh too, so a piece is baked once for each LODNode above it.
                buildLodNodes(clip, *inner, atlas);
            }
            added += addLodGeometry(*child, baker);
        }
    }
    // Nothing visible was found: the node keeps just its near level and gets no far one.
    if (added == 0) {
        QUARN_LOG(LOG_WARNING) << "Empty LOD for node '" << lodNode.getName() << "'" << std::endl;
        return;
    }
    const bool validate = kernel::isBaking || kernel::isTesting;
    quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
    mesh->setName("LOD" + lodNode.getName());
    AtlasLookup lookup(atlas);
    baker.bakeWithTextureAtlas(*mesh, lookup);
    if (validate)
        mesh->validateMesh(true);
    mesh->replaceMaterial(lodNode.getLodMaterial());
    // With a clip of 100 the near level is set at 100 and the far one at 10000. The clip has to be
    // above 1 for the far level to lie beyond the near one.
    DetailLevelRefPtr far(new DetailLevel(clip * clip));
    lodNode.addDetailLevel(far.get());
    NodeRefPtr baked(new Node(mesh.get()));
    baked->setShadowMode(Node::SHADOW_CASTER);
    far->getNode()->addChild(baked.get());
    quarn::scene::BufferCompiler compiler(validate);
    // Only the new baked node is traversed, so the buffers of the original pieces are not touched
    // by this step.
    compiler.begin(baked.get());
    baked->traverse(compiler, 0);
    compiler.end();
}

} // namespace quarn::pebblewick::renderer
