#pragma once

#include <istream>
#include <string>
#include <vector>

#include "quarn/modules/maya/mayanode.h"

namespace quarn::objects {
class Node;
}

namespace quarn::maya {

struct MayaConversion;
struct ReferenceCache;

// The node store of one import. Level code builds it itself, so the members
// and their initial values are public.
class MayaImportContext
{
public:
    MayaImportContext() = default;
    ~MayaImportContext();

    MayaImportContext(const MayaImportContext&) = delete;
    MayaImportContext& operator=(const MayaImportContext&) = delete;

    // Takes ownership; the node's index becomes its position.
    void addNode(MayaNode* node);
    // Gives ownership back to the caller and renumbers the nodes after it.
    void removeNode(MayaNode* node);

    // The first node added under that name or DAG path, of the type unless it
    // is 0; null for an empty or unknown name.
    MayaNode* findNode(int type, const std::string& nameOrPath) const;

    // Reads a whole scene: parses it, interprets every command and replays
    // the edits of its references. False, with nothing read, when the
    // stream is no Maya ASCII scene. Nodes made before an exception stay.
    bool interpretStream(std::istream& stream);
    // Replays the recorded edits of every reference node.
    void applyReferences();
    // Removes and deletes every node that is not visible; visibility is
    // decided for all of them first.
    void removeHiddenNodes();
    // Removes the cameras every Maya scene has: persp, top, front, side.
    void removeDefaultCameras();
    // Converts the nodes into engine objects under the root; the conversion
    // keeps what each node became by node index, attached or not.
    void convertMayaNodes(quarn::objects::Node& root, MayaConversion& conversion);
    // The same with a conversion state of its own.
    void convert(quarn::objects::Node& root);

    // Owned, in creation order.
    std::vector<MayaNode*> nodes;
    // The same nodes, stable-sorted by name when sorted is true.
    mutable std::vector<MayaNode*> nodesByName;
    mutable bool sorted = true;
    // Only while a scene is read.
    ReferenceCache* referenceCache = nullptr;
    // Asset names of the references being read, innermost last.
    std::vector<std::string> openReferences;
};

} // namespace quarn::maya
