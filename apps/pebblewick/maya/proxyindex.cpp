/*
 * Answers which converted node is the proxy of a given node from one process-wide index, filled at
 * the first lookup for the conversion that the innermost Scope names. Opening or closing a Scope
 * drops what was filed. The index only narrows the candidates by name: isProxyFor checks each one
 * against the live nodes before find returns it. A rename made while positions are filed has to be
 * reported through nodeBuilt, or a lookup under the new name misses the node.
 */
#include "apps/pebblewick/maya/proxyindex.h"

#include <algorithm>

#include "apps/pebblewick/maya/attributereaders.h"
#include "quarn/modules/maya/mayaconversion.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick::maya {

namespace {

// The index of the conversion being built from; built at its first lookup.
struct OpenIndex
{
    // Borrowed, so the conversion must outlive the Scope that set it.
    const quarn::maya::MayaConversion* conversion = nullptr;
    bool built = false;
    // Proxied name -> positions in the conversion, in order.
    std::unordered_map<std::string, std::vector<std::size_t>> positions;
};

OpenIndex& openIndex()
{
    static OpenIndex index;
    return index;
}

// Leaves the conversion pointer alone; the Scope sets that itself.
void forget(OpenIndex& index)
{
    index.built = false;
    index.positions.clear();
}

void build(OpenIndex& index)
{
    forget(index);
    const auto& converted = index.conversion->converted;
    std::string name;
    for (std::size_t i = 0; i < converted.size(); ++i)
        if (converted[i] && converted[i]->sceneNode &&
            ProxyIndex::proxiedName(converted[i]->sceneNode->getName(), name))
            index.positions[name].push_back(i);
    index.built = true;
}

} // namespace

// m_previous is read before the body replaces the pointer, so scopes can nest, provided they close
// in reverse order.
ProxyIndex::Scope::Scope(const quarn::maya::MayaConversion& conversion) : m_previous(openIndex().conversion)
{
    forget(openIndex());
    openIndex().conversion = &conversion;
}

ProxyIndex::Scope::~Scope()
{
    forget(openIndex());
    openIndex().conversion = m_previous;
}

bool ProxyIndex::proxiedName(const std::string& proxyName, std::string& name)
{
    const std::size_t at = lowerCase(proxyName).find("proxy");
    if (at == std::string::npos)
        return false;
    // Written only on success. The position found in the lower-case form is used on the original
    // spelling: "WallProxy01" matches at 4 and gives "Wall01".
    name = proxyName;
    name.erase(at, 5);
    return true;
}

bool ProxyIndex::isProxyFor(const quarn::maya::MayaConversion& conversion, std::size_t position,
                            const quarn::objects::Node& node)
{
    const auto& converted = conversion.converted[position];
    if (!converted || !converted->sceneNode || !converted->sceneNode->getVisual())
        return false;
    const quarn::objects::Node* candidate = converted->sceneNode.get();
    std::string name;
    return candidate != &node && proxiedName(candidate->getName(), name) && name == node.getName();
}

quarn::objects::Node* ProxyIndex::find(const quarn::maya::MayaConversion& conversion,
                                       const quarn::objects::Node& node)
{
    OpenIndex& index = openIndex();
    if (index.conversion != &conversion) {
        for (std::size_t i = 0; i < conversion.converted.size(); ++i)
            if (isProxyFor(conversion, i, node))
                return conversion.converted[i]->sceneNode.get();
        return nullptr;
    }
    if (!index.built)
        build(index);
    const auto found = index.positions.find(node.getName());
    if (found == index.positions.end())
        return nullptr;
    // Filed by the names they had; whether they still have a visual is
    // asked now.
    for (std::size_t i : found->second)
        if (isProxyFor(conversion, i, node))
            return conversion.converted[i]->sceneNode.get();
    return nullptr;
}

void ProxyIndex::Scope::nodeBuilt(std::size_t position, const std::string& nameBefore)
{
    OpenIndex& index = openIndex();
    const auto& converted = index.conversion->converted;
    // With nothing filed yet there is nothing to correct: a later build reads the current names.
    if (!index.built || position >= converted.size() || !converted[position] || !converted[position]->sceneNode)
        return;
    const std::string& nameAfter = converted[position]->sceneNode->getName();
    if (nameAfter == nameBefore)
        return;
    std::string name;
    if (proxiedName(nameBefore, name)) {
        std::vector<std::size_t>& filed = index.positions[name];
        filed.erase(std::remove(filed.begin(), filed.end(), position), filed.end());
    }
    if (proxiedName(nameAfter, name)) {
        std::vector<std::size_t>& filed = index.positions[name];
        // Keeps positions ascending, so that find still returns the first proxy in conversion
        // order: filing 5 into {2, 9} gives {2, 5, 9}.
        filed.insert(std::lower_bound(filed.begin(), filed.end(), position), position);
    }
}

} // namespace quarn::pebblewick::maya
