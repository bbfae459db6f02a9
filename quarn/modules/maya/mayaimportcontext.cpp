/*
 * Keeps the nodes of one import in two lists: one in creation order that owns them, and one for
 * look-up by name. Adding a node only marks the name list as unsorted; the next findNode sorts it,
 * although that call is const. A node's index has to equal its position in the owning list,
 * because the conversion finds its records by it.
 */
#include "quarn/modules/maya/mayaimportcontext.h"

#include <algorithm>

#include "quarn/modules/maya/mayanodepath.h"

namespace quarn::maya {

namespace {

bool nameLess(const MayaNode* a, const MayaNode* b) { return a->name < b->name; }

} // namespace

MayaImportContext::~MayaImportContext()
{
    for (MayaNode* node : nodes)
        delete node;
    nodes.clear();
    nodesByName.clear();
    referenceCache = nullptr;
}

void MayaImportContext::addNode(MayaNode* node)
{
    node->index = static_cast<int>(nodes.size());
    nodes.push_back(node);
    nodesByName.push_back(node);
    sorted = false;
}

void MayaImportContext::removeNode(MayaNode* node)
{
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
    nodesByName.erase(std::remove(nodesByName.begin(), nodesByName.end(), node), nodesByName.end());
    // Erasing keeps the order of the nodes that stay, so a sorted name list remains sorted and
    // only the indices need renewing.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->index = static_cast<int>(i);
}

MayaNode* MayaImportContext::findNode(int type, const std::string& nameOrPath) const
{
    if (nameOrPath.empty())
        return nullptr;
    MayaNodePath path(nameOrPath, type);
    if (!sorted) {
        std::stable_sort(nodesByName.begin(), nodesByName.end(), nameLess);
        sorted = true;
    }
    auto range = std::equal_range(nodesByName.begin(), nodesByName.end(), path.name,
                                  [](const auto& a, const auto& b) {
                                      // equal_range calls this with the name on either side, so
                                      // the argument types decide which one is the node.
                                      if constexpr (std::is_same_v<std::decay_t<decltype(a)>, std::string>)
                                          return a < b->name;
                                      else
                                          return a->name < b;
                                  });
    // The stable sort keeps nodes of one name in the order they were added.
    for (auto it = range.first; it != range.second; ++it) {
        MayaNode* node = *it;
        if (type != MayaNode::TYPE_OTHER && node->type != type)
            continue;
        // Without a parent in the path, the first node that fits the type wins.
        if (!path.hasParent() || node->parent == path.parentName || node->parent == path.parentPath)
            return node;
    }
    return nullptr;
}

} // namespace quarn::maya
