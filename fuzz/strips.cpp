// Random index lists through the stripifiers: every input triangle comes
// out exactly once, with its winding.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "quarn/modules/lib3ds/nvtristrip.h"
#include "quarn/modules/mesh/trianglestripper.h"

namespace {

using Tri = std::array<std::uint32_t, 3>;

Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

void count(std::map<Tri, int>& tally, const std::uint32_t* indices, std::size_t size, bool strip)
{
    for (std::size_t k = 0; k + 2 < size; k += strip ? 1 : 3) {
        Tri t = {indices[k], indices[k + 1], indices[k + 2]};
        if (strip && (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]))
            continue;
        if (strip && (k & 1))
            std::swap(t[0], t[1]);
        ++tally[canonical(t)];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < size; ++i)
        indices.push_back(data[i] % 24);
    std::map<Tri, int> expected;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const Tri t = {indices[k], indices[k + 1], indices[k + 2]};
        // Strips cannot carry triangles with repeated corners.
        if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2])
            ++expected[canonical(t)];
    }

    std::vector<quarn::mesh::TriangleStripper::PrimitiveGroup> groups;
    quarn::mesh::TriangleStripper(indices).strip(groups);
    std::map<Tri, int> found;
    for (const auto& g : groups)
        count(found, g.indices.data(), g.indices.size(), g.type == quarn::mesh::TriangleStripper::GROUP_TRIANGLE_STRIP);
    std::erase_if(found, [](const auto& entry) { const Tri& t = entry.first; return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; });
    if (found != expected)
        std::abort();

    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    quarn::lib3ds::nvtristrip::PrimitiveGroup* kit = nullptr;
    std::uint16_t kitCount = 0;
    if (quarn::lib3ds::nvtristrip::generateStrips(narrow.data(), std::uint32_t(narrow.size()), &kit, &kitCount)) {
        std::map<Tri, int> stitched;
        for (std::uint16_t g = 0; g < kitCount; ++g) {
            const std::vector<std::uint32_t> wide(kit[g].indices, kit[g].indices + kit[g].numIndices);
            count(stitched, wide.data(), wide.size(), kit[g].type == quarn::lib3ds::nvtristrip::PT_STRIP);
        }
        std::erase_if(stitched, [](const auto& entry) { const Tri& t = entry.first; return t[0] == t[1] || t[1] == t[2] || t[0] == t[2]; });
        if (stitched != expected)
            std::abort();
    }
    delete[] kit;
    return 0;
}
