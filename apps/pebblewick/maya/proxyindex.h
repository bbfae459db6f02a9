#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace quarn::maya {
struct MayaConversion;
}
namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick::maya {

// Finds a node's collision proxy among the converted nodes: the first one,
// in conversion order, with a visual and with the node's name with "proxy"
// (in any letter case) put in. Searching every converted node for every
// built node made large scenes quadratic; while a Scope is open, lookups for
// its conversion go through an index of the converted nodes filed by their
// names with "proxy" cut out. Other lookups search the list.
class ProxyIndex
{
public:
    // Keeps the index of one conversion while the interpreter builds from it.
    class Scope
    {
    public:
        explicit Scope(const quarn::maya::MayaConversion& conversion);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // After the node at that position was built: a builder may have
        // renamed it (from its "name" attribute), which files it anew.
        void nodeBuilt(std::size_t position, const std::string& nameBefore);

    private:
        const quarn::maya::MayaConversion* m_previous;
    };

    // The proxy of the node, or null.
    static quarn::objects::Node* find(const quarn::maya::MayaConversion& conversion,
                                      const quarn::objects::Node& node);
    // The name a proxy stands for: its name with the first "proxy" of its
    // lower-case form cut out; false when it has none.
    static bool proxiedName(const std::string& proxyName, std::string& name);

private:
    static bool isProxyFor(const quarn::maya::MayaConversion& conversion, std::size_t position,
                           const quarn::objects::Node& node);
};

} // namespace quarn::pebblewick::maya
