#pragma once

#include <string>
#include <vector>

#include "quarn/modules/maya/mayanode.h"

namespace quarn::maya {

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
