/*
 * Bakes node scales into mesh vertices (freezeScaling) and hangs deeper nodes directly below the
 * root (flattenHierarchy). Both change the graph in place and gather what they need before the
 * first change: freezing surveys mesh sharing into a MeshUse that its second walk consults and
 * updates, flattening records absolute transforms before it moves the nodes.
 */
#include "quarn/scene/scenetools.h"

#include <map>
#include <set>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/visitor.h"

namespace quarn::scene {

namespace {

using quarn::math::Vector;
using quarn::objects::Mesh;
using quarn::objects::MeshRefPtr;
using quarn::objects::Node;
using quarn::objects::NodeRefPtr;

bool isUnit(const Vector& scale) { return scale.x == 1.0f && scale.y == 1.0f && scale.z == 1.0f; }

Vector times(const Vector& a, const Vector& b) { return Vector(a.x * b.x, a.y * b.y, a.z * b.z); }

// What the scaling step needs to know about the whole tree before it
// changes anything: how many nodes carry each mesh, and which meshes an
// unscaled node carries (those must never be scaled in place).
struct MeshUse
{
    std::map<Mesh*, int> carriers;
    std::set<Mesh*> pinned;
    // Geometry of shared meshes as it was before the first scaling.
    std::map<Mesh*, MeshRefPtr> originals;
    // Meshes whose vertices this run has already scaled, copies included; another node that shows
    // one needs its own copy.
    std::set<Mesh*> scaled;
};

Mesh* meshOf(Node& node) { return node.getVisual() ? node.getVisual()->asMesh() : nullptr; }

void surveyMeshes(Node& node, const Vector& parentScale, MeshUse& use)
{
    // Scales multiply down the path: a node scaled 3 below a parent scaled 2 counts as 6.
    const Vector scale = times(node.getScale(), parentScale);
    for (const NodeRefPtr& child : node.getChildren())
        surveyMeshes(*child, scale, use);
    if (Mesh* mesh = meshOf(node)) {
        ++use.carriers[mesh];
        if (isUnit(scale))
            use.pinned.insert(mesh);
    }
}

void scaleVertices(Mesh& mesh, const Vector& scale)
{
    quarn::graphics::VertexBuffer* buffer =
        mesh.getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    quarn::graphics::filters::XFormVertexFilter filter(quarn::math::Matrix::scaleMatrix(scale.x, scale.y, scale.z));
    // The buffer is source and target at once, so scaling by 2 and then by 3 would leave 6. The
    // caller lets each mesh through only once.
    filter.filter(*buffer, *buffer);
}

// Applies the accumulated scale to the node's geometry. With a root scaled 2 and a child scaled 3
// at (1, 0, 0), the child's vertices grow by 6, its translation becomes (2, 0, 0) and both scales
// become 1.
void freezeScalingNode(Node& node, const Vector& parentScale, MeshUse& use)
{
    const Vector scale = times(node.getScale(), parentScale);
    const std::vector<NodeRefPtr> children(node.getChildren().begin(), node.getChildren().end());
    for (const NodeRefPtr& child : children)
        freezeScalingNode(*child, scale, use);
    if (!isUnit(scale)) {
        if (quarn::objects::Visual* visual = node.getVisual()) {
            Mesh* mesh = visual->asMesh();
            if (mesh && (use.scaled.count(mesh) || use.pinned.count(mesh))) {
                // Scaling it here would move every other node that shows it.
                quarn::objects::VisualRefPtr source(visual);
                auto original = use.originals.find(mesh);
                // A mesh already scaled in place is copied from its saved geometry: if two nodes
                // scaled 2 and 3 share it, the second gets 3, not 6. A pinned mesh is never
                // scaled, so it has no saved original and serves as the source itself.
                if (original != use.originals.end())
                    source = original->second.get();
                QUARN_LOG(LOG_WARNING) << "Must clone visual '" << visual->getName() << "' of node '"
                                       << node.getName() << "' to apply scale freeze!" << std::endl;
                MeshRefPtr copy(new Mesh);
                copy->loadVisual(source.get());
                node.setVisual(copy.get());
                // From here the copy is meant, so that the scaling and the mark below leave the
                // shared mesh alone.
                mesh = copy.get();
            } else if (!mesh) {
                QUARN_LOG(LOG_WARNING) << "Must clone visual '" << visual->getName() << "' of node '"
                                       << node.getName() << "' to apply scale freeze!" << std::endl;
                // A visual that is no mesh is replaced by a mesh loaded from it, one for each
                // scaled node that shows it.
                MeshRefPtr copy(new Mesh);
                copy->loadVisual(visual);
                node.setVisual(copy.get());
                mesh = copy.get();
            } else if (use.carriers[mesh] > 1) {
                // Later sharers start from the geometry as it was.
                MeshRefPtr original(new Mesh);
                // Has to happen before scaleVertices below. A mesh with a single carrier needs no
                // saved copy, since no other node will ask for it.
                original->loadVisual(mesh);
                use.originals[mesh] = original;
            }
            use.scaled.insert(mesh);
            scaleVertices(*mesh, scale);
        }
        node.setScaleXYZ(1.0f, 1.0f, 1.0f);
    }
    // Only the scale from above moves a node; its own scale acts on its content, not on its
    // position.
    if (!isUnit(parentScale))
        node.setTranslation(times(node.getTranslation(), parentScale));
}

// Records each visited node's transform relative to the traversal's root,
// in traversal order.
class TransformationMapper : public quarn::objects::Visitor
{
public:
    struct Record
    {
        // Counted, because removeChild may give up the last other reference before addChild takes
        // a new one.
        NodeRefPtr node;
        Vector translation;
        Vector scale;
        quarn::math::Quaternion rotation;
    };

    void visitNode(Node* node, int) override
    {
        Record record{node, node->translationAbsolute(), node->scaleAbsolute(), node->rotationAbsolute()};
        record.translation.w = 1.0f;
        records.push_back(record);
    }

    std::vector<Record> records;
};

} // namespace

void freezeScaling(Node* root)
{
    if (!root)
        return;
    MeshUse use;
    // Starting from 1 leaves out any scale above the root, and the root's own translation stays as
    // it is.
    const Vector unit(1.0f, 1.0f, 1.0f);
    // The survey must be complete first: a scaled node may come before the unscaled one that pins
    // the same mesh.
    surveyMeshes(*root, unit, use);
    freezeScalingNode(*root, unit, use);
}

void flattenHierarchy(Node* root)
{
    if (!root)
        return;
    TransformationMapper mapper;
    // A copy of the list, because removeChild and addChild below change the root's own.
    const std::vector<NodeRefPtr> children(root->getChildren().begin(), root->getChildren().end());
    for (const NodeRefPtr& child : children) {
        if (child->getChildren().empty())
            continue;
        // Detached, the child's absolute transforms are relative to the root.
        root->removeChild(child.get());
        mapper.begin(child.get());
        child->traverse(mapper, 1);
        mapper.end();
        // Reattached before the second loop, which recognises by its parent that this child is
        // already in place.
        root->addChild(child.get());
    }
    // A node at (2, 0, 0) below a child at (1, 0, 0), without rotation or scale, was recorded at
    // (3, 0, 0) and gets that as its own translation below the root, so it stays where it was.
    for (const TransformationMapper::Record& record : mapper.records) {
        Node* node = record.node.get();
        Node* parent = node->getParent();
        if (!parent || parent == root)
            continue;
        parent->removeChild(node);
        // The recorded values leave out the root's own transform, which applies again once the
        // node hangs below it.
        node->setTranslation(record.translation);
        node->setScale(record.scale);
        node->setRotation(record.rotation);
        root->addChild(node);
    }
}

} // namespace quarn::scene
