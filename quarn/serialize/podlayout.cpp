/*
 * Builds the compact byte form of a record layout and adds up its size in bytes.
 */
#include "quarn/serialize/podlayout.h"

namespace quarn::serialize {

PODLayout makePODLayout(std::initializer_list<std::uint8_t> triples)
{
    PODLayout layout;
    layout.push_back(static_cast<std::uint8_t>(triples.size() / 3));
    layout.append(triples.begin(), triples.end());
    return layout;
}

unsigned getPODSize(const PODLayout& layout)
{
    if (layout.empty())
        return 0;
    unsigned size = 0;
    // In each triple the second byte is the count and the third the bits: linkLayout holds 1, 0,
    // 1, 32 and gives 1 * 32 / 8 = 4.
    for (unsigned i = 0; i < layout[0] && 3 + 3 * i <= layout.size() - 1; ++i)
        size += layout[2 + 3 * i] * layout[3 + 3 * i] / 8u;
    return size;
}

const PODLayout& linkLayout()
{
    static const PODLayout layout = makePODLayout({POD_UNSIGNED, 1, 32});
    return layout;
}

} // namespace quarn::serialize
