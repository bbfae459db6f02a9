/*
 * Creates a node from its type name and returns it in place of the current one. Type names are
 * looked up in a table shared by the whole process, which nodeType reads and extends under one
 * lock. Names the table lacks become TYPE_OTHER, so the scene can still be read on. The node's
 * name and parent come from flags and get the namespace prefix when the command runs inside a
 * reference.
 */
#include "quarn/modules/maya/commands/createnodecommand.h"

#include <map>
#include <mutex>

#include "quarn/core/logger.h"
#include "quarn/modules/maya/mayaimportcontext.h"

namespace quarn::maya {

namespace {

// Returns the table itself, not a copy. The static is built once even if several threads arrive
// together, but later access is not synchronised, so callers must hold the lock in nodeType.
std::map<std::string, int>& nodeTypes()
{
    static std::map<std::string, int> types = [] {
        std::map<std::string, int> table = {
            {"animCurveTA", MayaNode::TYPE_ANIM_CURVE_TA},
            {"animCurveTL", MayaNode::TYPE_ANIM_CURVE_TL},
            {"animCurveTU", MayaNode::TYPE_ANIM_CURVE_TU},
            {"blinn", MayaNode::TYPE_BLINN},
            {"camera", MayaNode::TYPE_CAMERA},
            {"directionalLight", MayaNode::TYPE_DIRECTIONAL_LIGHT},
            {"file", MayaNode::TYPE_FILE},
            {"lambert", MayaNode::TYPE_LAMBERT},
            {"mesh", MayaNode::TYPE_MESH},
            {"nurbsCurve", MayaNode::TYPE_NURBS_CURVE},
            {"nurbsSurface", MayaNode::TYPE_NURBS_SURFACE},
            {"polyCube", MayaNode::TYPE_POLY_CUBE},
            {"polySphere", MayaNode::TYPE_POLY_SPHERE},
            {"reference", MayaNode::TYPE_REFERENCE},
            {"transform", MayaNode::TYPE_TRANSFORM},
            {"shadingEngine", MayaNode::TYPE_SHADING_ENGINE},
        };
        // Known node types the conversion leaves alone.
        for (const char* name :
             {"animCurveUU", "brownian", "bump", "bump2d", "checker", "deleteComponent", "displayLayer",
              "displayLayerManager", "groupId", "lightLinker", "materialInfo", "mentalrayFramebuffer",
              "mentalrayGlobals", "mentalrayItemsList", "mentalrayOptions", "mib", "multiplyDivide", "noise",
              "objectSet", "place2dTexture", "plusMinusAverage", "polyAutoProj", "polyBridgeEdge", "polyCone",
              "polyCylinder", "polyCylProj", "polyPlanarProj", "polyPyramid", "polySoftEdge", "polySphProj",
              "polySplitRing", "polyTweak", "polyTweakUV", "renderLayer", "renderLayerManager", "reverse", "rock",
              "script", "solidFractal", "vectorRenderGlobals"})
            table.emplace(name, MayaNode::TYPE_OTHER);
        return table;
    }();
    return types;
}

// The table lives as long as the process; scenes full of made-up type names
// must not make it grow without end.
const std::size_t MAX_REMEMBERED_UNKNOWN_TYPES = 4096;

// Warns once per unknown type name; later nodes of that type are silent.
int nodeType(const std::string& typeName)
{
    static std::mutex lock;
    static std::size_t remembered = 0;
    // Held across the lookup as well as the insert, since another thread's emplace could change
    // the map during find. It also covers the remembered counter.
    std::lock_guard<std::mutex> guard(lock);
    auto found = nodeTypes().find(typeName);
    // Unknown names that were remembered earlier are found here too and give TYPE_OTHER without a
    // warning.
    if (found != nodeTypes().end())
        return found->second;
    QUARN_LOG(LOG_WARNING) << "Unknown Maya node type '" << typeName << "'" << std::endl;
    // Once the limit is reached, a new unknown name still gives TYPE_OTHER but is not stored, so
    // it warns for each of its nodes.
    if (remembered < MAX_REMEMBERED_UNKNOWN_TYPES) {
        nodeTypes().emplace(typeName, MayaNode::TYPE_OTHER);
        ++remembered;
    }
    return MayaNode::TYPE_OTHER;
}

} // namespace

MayaNode* CreateNodeCommand::interpret(MayaImportContext& context, MayaNode*, const std::string* nameSpace)
{
    auto* node = new MayaNode(nodeType(getStringArgument(0)));
    // The node joins the context before its name and parent are read, so addNode cannot rely on
    // either.
    context.addNode(node);
    node->name = getFlagString("n", "name");
    node->parent = getFlagString("p", "parent");
    if (nameSpace) {
        // With namespace "ns", the name "arm" and parent "body" become "ns:arm" and "ns:body". An
        // empty parent stays empty, or a node without one would seem to have the parent "ns:".
        node->name = *nameSpace + ":" + node->name;
        if (!node->parent.empty())
            node->parent = *nameSpace + ":" + node->parent;
    }
    return node;
}

} // namespace quarn::maya
