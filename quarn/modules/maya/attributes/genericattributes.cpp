/*
 * Records connections beside what the base class does with them, either appended in order or filed
 * by element index.
 */
#include "quarn/modules/maya/attributes/genericattributes.h"

namespace quarn::maya {

void GenericTypedDataAttribute::connect(int index, const std::string& node, const std::string& attribute)
{
    MayaAttribute::connect(index, node, attribute);
    connections.push_back({node, attribute});
}

void GenericMultiAttribute::connect(int index, const std::string& node, const std::string& attribute)
{
    MayaAttribute::connect(index, node, attribute);
    if (index < 0 || index >= maxElementCount())
        return;
    std::size_t slot = static_cast<std::size_t>(index);
    // Index 3 on an empty list makes four slots, 0 to 2 blank; a repeated index overwrites.
    if (connections.size() <= slot)
        connections.resize(slot + 1);
    connections[slot] = {node, attribute};
}

} // namespace quarn::maya
