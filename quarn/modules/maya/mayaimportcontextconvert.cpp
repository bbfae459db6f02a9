/*
 * Turns the node store into engine objects in two passes over the nodes. The first makes a record
 * for each node that has an engine counterpart, gives meshes their materials and converts
 * animation. The second hangs the results under their parents or the root and fills in the
 * materials. Both passes go through Converter::convertNode, which makes a record on first request
 * and hands out the same one afterwards, so nodes may refer to others that come later in the list.
 * Records are found by node index, so the node list must not change while this runs.
 */
#include "quarn/core/logger.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/maya/attributes/boolattribute.h"
#include "quarn/modules/maya/attributes/genericattributes.h"
#include "quarn/modules/maya/lambertmaterial.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/modules/maya/mayaimportcontext.h"
#include "quarn/modules/maya/mayamesh.h"
#include "quarn/modules/maya/mayatransform.h"
#include "quarn/objects/box.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/sphere.h"

namespace quarn::maya {

namespace {

// The throw in attach reports this name, the public entry point, instead of its own.
constexpr const char* CONVERT_FUNCTION = "quarn::maya::MayaImportContext::convertMayaNodes";

class Converter
{
public:
    Converter(MayaImportContext& context, MayaConversion& conversion) : m_context(context), m_conversion(conversion) {}

    // What the node became; converted once, later requests get the same.
    ConvertedNode* convertNode(MayaNode& node)
    {
        const std::size_t index = std::size_t(node.index);
        if (m_done.size() < m_context.nodes.size())
            m_done.resize(m_context.nodes.size(), false);
        // A shading engine at index 2 may ask for a mesh at index 7: the mesh is converted then,
        // and when the loop reaches 7 this line returns the finished record. A node that converted
        // to nothing returns null here without a second attempt.
        if (m_done[index])
            return m_conversion.converted[index].get();
        m_done[index] = true;
        m_conversion.converted[index] = make(node);
        return m_conversion.converted[index].get();
    }

    // Follows the engine's surface connection to a shader and sets that shader's material on the
    // member meshes. Shader and meshes are converted here if their turn has not come yet. A
    // missing attribute throws, while a connection to an unknown node or to one without a result
    // is passed over.
    void handleShadingEngine(MayaNode& engine)
    {
        const MayaAttribute* surface = engine.findAttribute("ss");
        if (!surface)
            throw MissingAttributeException("ss", QUARN_FILE, __LINE__, "`anonymous-namespace'::handleShadingEngine");
        MayaNode* shader = m_context.findNode(MayaNode::TYPE_OTHER, surface->connectedNode);
        if (!shader || shader->type == MayaNode::TYPE_REFERENCE)
            return;
        ConvertedNode* material = convertNode(*shader);
        if (!material || !material->material)
            return;
        // Looked up only once there is a material to hand out, so an engine without a usable
        // shader does not throw for lacking members.
        auto* members = static_cast<const GenericTypedDataAttribute*>(engine.getAttribute("dsm", ATTRIBUTE_GENERIC));
        if (!members)
            throw MissingAttributeException("dsm", QUARN_FILE, __LINE__, "`anonymous-namespace'::handleShadingEngine");
        for (const AttributeConnection& member : members->connections) {
            MayaNode* mesh = m_context.findNode(MayaNode::TYPE_MESH, member.node);
            if (!mesh)
                continue;
            ConvertedNode* visual = convertNode(*mesh);
            if (!visual || !visual->visual)
                continue;
            QUARN_LOG(LOG_TRACE) << "Attaching shader '" << shader->name << "' to '" << mesh->name << "'" << std::endl;
            visual->visual->setMaterial(material->material.get());
        }
    }

    // Places one record in the scene: scene nodes go under their parent or the root, visuals onto
    // their parent's scene node, and materials read their settings. Needs the first pass to be
    // complete.
    void attach(ConvertedNode& record, quarn::objects::Node& root)
    {
        MayaNode& node = *record.mayaNode;
        const bool visible = node.isVisible(m_context);
        quarn::objects::Node* parent = nullptr;
        std::string parentName;
        if (MayaNode* parentNode = m_context.findNode(MayaNode::TYPE_TRANSFORM, node.parent)) {
            // With A under B and B under A, each of the two goes to the root, which breaks the
            // ring and keeps both.
            if (returnsToItself(node)) {
                QUARN_LOG(LOG_WARNING) << "Parent chain of node '" << node.name
                                       << "' leads back to it; attaching it to the root!" << std::endl;
            } else {
                ConvertedNode* converted = convertNode(*parentNode);
                // A transform has no scene node only when its "io" attribute is true, so a
                // converted child of such a transform ends the conversion here.
                if (!converted || !converted->sceneNode)
                    throw quarn::core::Exception("Parent node '" + node.parent + "' of node '" + node.name +
                                                     "' not found!",
                                                 QUARN_FILE, __LINE__, CONVERT_FUNCTION);
                parent = converted->sceneNode.get();
                // The scene node made for a transform can carry another name than the transform.
                // Children then belong under the descendant that bears the Maya name, if there is
                // one.
                if (parent->getName() != parentNode->name)
                    if (quarn::objects::Node* named = parent->findChild(parentNode->name))
                        parent = named;
                parentName = parentNode->name;
            }
        } else if (!node.parent.empty()) {
            QUARN_LOG(LOG_WARNING) << "Ignoring parent node '" << node.parent << "' of node '" << node.name << "'!"
                                   << std::endl;
        }

        // A scene node without a parent falls back to the root. A visual has no such fallback: it
        // needs a scene node to hold it, so without a parent it stays in its record, unattached.
        if (record.sceneNode) {
            quarn::objects::Node& target = parent ? *parent : root;
            QUARN_LOG(LOG_TRACE) << "Attaching node '" << node.name << "' to '" << target.getName() << "'"
                                 << std::endl;
            target.addChild(record.sceneNode.get());
            record.sceneNode->setHidden(!visible);
        } else if (record.visual && parent) {
            QUARN_LOG(LOG_TRACE) << "Attaching visual '" << node.name << "' to '" << parentName << "'" << std::endl;
            quarn::objects::Node* holder = parent;
            // A scene node holds one visual. A second shape under the same transform gets a child
            // node of its own, named after the shape, so that it does not replace the first.
            if (holder->getVisual()) {
                quarn::objects::NodeRefPtr child = new quarn::objects::Node;
                child->setName(node.name);
                holder->addChild(child.get());
                holder = child.get();
            }
            holder->setVisual(record.visual.get());
            holder->setHidden(!visible);
        } else if (auto* material = dynamic_cast<MayaMaterial*>(record.material.get())) {
            // Meshes may already hold this material from the first pass; they share the object, so
            // the settings read now reach them too.
            material->initFromMayaNode(node, m_context);
        }
    }

private:
    // Whether following the transforms' parents from the node comes back to
    // it: attaching it would make a ring of scene nodes.
    bool returnsToItself(const MayaNode& node) const
    {
        const MayaNode* current = &node;
        // The bound ends walks that run into a ring the node is not part of. With C under A, and A
        // and B under each other, the walk from C alternates between A and B and never meets C, so
        // C stays under A.
        for (std::size_t steps = 0; steps <= m_context.nodes.size(); ++steps) {
            current = m_context.findNode(MayaNode::TYPE_TRANSFORM, current->parent);
            if (!current)
                return false;
            if (current == &node)
                return true;
        }
        return false;
    }

    std::unique_ptr<ConvertedNode> make(MayaNode& node)
    {
        // Applies to every node type: with "io" true the node gets no record, whatever it is.
        if (auto* intermediate = static_cast<BoolAttribute*>(node.getAttribute("io", ATTRIBUTE_BOOL)))
            if (intermediate->value)
                return nullptr;
        auto record = std::make_unique<ConvertedNode>();
        record->mayaNode = &node;
        switch (node.type) {
        case MayaNode::TYPE_CAMERA: {
            quarn::core::RefPtr<quarn::objects::Camera> camera = new quarn::objects::Camera;
            setupCamera(node, *camera);
            record->sceneNode = camera.get();
            break;
        }
        case MayaNode::TYPE_DIRECTIONAL_LIGHT:
            record->sceneNode = new quarn::objects::Light;
            break;
        case MayaNode::TYPE_LAMBERT:
            record->material = new LambertMaterial;
            break;
        case MayaNode::TYPE_MESH: {
            quarn::objects::MeshRefPtr mesh = new quarn::objects::Mesh;
            convertMayaMesh(node, *mesh, m_conversion);
            // The buffer is tested first because a mesh without polygons may have none. Returning
            // null makes shading engines and attach pass over the mesh.
            if (!mesh->getVertexBuffer() || mesh->getVertexBuffer()->getVertexCount() == 0 ||
                mesh->getSubMeshes().empty()) {
                QUARN_LOG(LOG_WARNING) << "Empty mesh: " << node.name << std::endl;
                return nullptr;
            }
            record->visual = mesh.get();
            break;
        }
        case MayaNode::TYPE_NURBS_SURFACE:
            record->visual = new quarn::objects::Mesh;
            break;
        case MayaNode::TYPE_POLY_CUBE:
            record->visual = new quarn::objects::Box(1.0f, 1u);
            break;
        case MayaNode::TYPE_POLY_SPHERE:
            record->visual = new quarn::objects::Sphere;
            break;
        case MayaNode::TYPE_TRANSFORM: {
            quarn::objects::NodeRefPtr sceneNode = new quarn::objects::Node;
            setupTransform(node, *sceneNode);
            record->sceneNode = sceneNode;
            break;
        }
        default:
            return nullptr;
        }
        return record;
    }

    MayaImportContext& m_context;
    MayaConversion& m_conversion;
    // By node index. Kept apart from the records because a null record does not tell whether the
    // node was tried.
    std::vector<bool> m_done;
};

} // namespace

void MayaImportContext::convertMayaNodes(quarn::objects::Node& root, MayaConversion& conversion)
{
    // Clearing first drops the records of an earlier run; resize alone would keep them, and
    // reference nodes, which are skipped below, would show stale ones.
    conversion.converted.clear();
    conversion.converted.resize(nodes.size());
    Converter converter(*this, conversion);
    for (MayaNode* node : nodes) {
        if (node->type == MayaNode::TYPE_REFERENCE)
            continue;
        ConvertedNode* record = converter.convertNode(*node);
        // A shading engine has no record of its own, so it is handled without looking at one. The
        // cast to Camera below relies on make creating a Camera for each camera node that has a
        // scene node.
        if (node->type == MayaNode::TYPE_SHADING_ENGINE)
            converter.handleShadingEngine(*node);
        else if (node->type == MayaNode::TYPE_TRANSFORM && record && record->sceneNode)
            convertTransformAnimation(*node, *record->sceneNode, *this);
        else if (node->type == MayaNode::TYPE_CAMERA && record && record->sceneNode)
            convertCameraAnimation(*node, static_cast<quarn::objects::Camera&>(*record->sceneNode), *this);
    }
    // A separate pass, so that every parent has its record and every mesh its material before
    // anything is attached. Siblings are added in node order.
    for (std::size_t i = 0; i < conversion.converted.size(); ++i)
        if (ConvertedNode* record = conversion.converted[i].get())
            converter.attach(*record, root);
}

void MayaImportContext::convert(quarn::objects::Node& root)
{
    // Uses the default mesh limits and drops the records on return; a caller that needs either
    // calls convertMayaNodes.
    MayaConversion conversion;
    convertMayaNodes(root, conversion);
}

} // namespace quarn::maya
