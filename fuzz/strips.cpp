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
#include "quarn/modules/mesh/edgestriper.h"
#include "quarn/modules/mesh/trianglestripper.h"

namespace {

using Tri = std::array<std::uint32_t, 3>;

// Rotation keeps the cyclic order, so equal windings share a key and mirrored ones do not: {5, 2,
// 7} becomes {2, 7, 5}, while {7, 2, 5} becomes {2, 5, 7}.
Tri canonical(Tri t)
{
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

bool degenerate(const Tri& t)
{
    return t[0] == t[1] || t[1] == t[2] || t[0] == t[2];
}

void count(std::map<Tri, int>& tally, const std::uint32_t* indices, std::size_t size, bool strip)
{
    // Written as k + 2 < size because size - 2 would wrap for lists shorter than two; one or two
    // leftover indices are ignored.
    for (std::size_t k = 0; k + 2 < size; k += strip ? 1 : 3) {
        Tri t = {indices[k], indices[k + 1], indices[k + 2]};
        // Only the triangle is skipped: k still advances, so the stitches in a strip keep their
        // effect on the parity below. Degenerate triangles of plain lists are tallied, and callers
        // erase them.
        if (strip && degenerate(t))
            continue;
        // Every second strip triangle runs the other way round: the strip 0 1 2 3 yields (0, 1, 2)
        // and then (1, 2, 3), which is swapped to (2, 1, 3) and tallied as {1, 3, 2}.
        if (strip && (k & 1))
            std::swap(t[0], t[1]);
        ++tally[canonical(t)];
    }
}

// The edge striper under the options of the first byte: every triangle once,
// with its winding when one-sided. Meshes with an edge of three triangles may
// be refused.
void edgeStriper(const std::vector<std::uint32_t>& indices, std::uint8_t options, const std::map<Tri, int>& expected)
{
    quarn::mesh::EdgeStriper::CreateInfo info;
    info.faceCount = std::uint32_t(indices.size() / 3);
    // Indices are below 24, so narrowing loses nothing. info keeps a bare pointer, so this vector
    // has to stay alive until compute() is done.
    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    if (options & 16)
        info.indices16 = narrow.data();
    else
        info.indices32 = indices.data();
    info.askForWords = options & 1;
    info.oneSided = options & 2;
    info.sortedStarts = options & 4;
    info.connectAllStrips = options & 8;
    quarn::mesh::EdgeStriper striper;
    quarn::mesh::EdgeStriper::Result result;
    // A refusal by init() is a valid answer; once it has accepted the mesh, a failing compute()
    // counts as an error.
    if (!striper.init(info))
        return;
    if (!striper.compute(result))
        std::abort();
    if (info.connectAllStrips && result.stripCount > 1)
        std::abort();
    std::map<Tri, int> found;
    // Runs on across strips, since stripIndices holds them all back to back; its element width
    // follows askForWords, not the width of the input.
    std::size_t at = 0;
    for (std::uint32_t s = 0; s < result.stripCount; ++s) {
        std::vector<std::uint32_t> strip(result.stripLengths[s]);
        for (std::uint32_t& v : strip) {
            v = info.askForWords ? static_cast<const std::uint16_t*>(result.stripIndices)[at]
                                 : static_cast<const std::uint32_t*>(result.stripIndices)[at];
            ++at;
        }
        // One call per strip, so that the winding parity starts again at zero.
        count(found, strip.data(), strip.size(), true);
    }
    std::map<Tri, int> want = expected;
    if (!info.oneSided) {
        // Without one-sided the strips keep the corners, not the winding.
        auto corners = [](const std::map<Tri, int>& tally) {
            std::map<Tri, int> out;
            for (const auto& entry : tally) {
                Tri t = entry.first;
                std::sort(t.begin(), t.end());
                // Added, not assigned, because mirrored triangles fall together here: {0, 1, 2}
                // and {0, 2, 1} give one entry of 2.
                out[t] += entry.second;
            }
            return out;
        };
        found = corners(found);
        want = corners(want);
    }
    if (found != want)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint32_t> indices;
    // Few distinct indices make shared edges likely. The first byte also serves as the options: 27
    // gives index 3 and sets every option but sortedStarts.
    for (std::size_t i = 0; i < size; ++i)
        indices.push_back(data[i] % 24);
    std::map<Tri, int> expected;
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
        const Tri t = {indices[k], indices[k + 1], indices[k + 2]};
        // Strips cannot carry triangles with repeated corners.
        if (!degenerate(t))
            ++expected[canonical(t)];
    }
    edgeStriper(indices, size ? data[0] : 0, expected);

    std::vector<quarn::mesh::TriangleStripper::PrimitiveGroup> groups;
    quarn::mesh::TriangleStripper(indices).strip(groups);
    std::map<Tri, int> found;
    for (const auto& g : groups)
        count(found, g.indices.data(), g.indices.size(), g.type == quarn::mesh::TriangleStripper::GROUP_TRIANGLE_STRIP);
    // Groups that are plain lists may have tallied degenerate triangles, which expected leaves
    // out.
    std::erase_if(found, [](const auto& entry) { return degenerate(entry.first); });
    if (found != expected)
        std::abort();

    const std::vector<std::uint16_t> narrow(indices.begin(), indices.end());
    quarn::lib3ds::nvtristrip::PrimitiveGroup* kit = nullptr;
    std::uint16_t kitCount = 0;
    // A false return is accepted unchecked; kit starts as null, so the delete[] below is valid
    // then too.
    if (quarn::lib3ds::nvtristrip::generateStrips(narrow.data(), std::uint32_t(narrow.size()), &kit, &kitCount)) {
        std::map<Tri, int> stitched;
        for (std::uint16_t g = 0; g < kitCount; ++g) {
            const std::vector<std::uint32_t> wide(kit[g].indices, kit[g].indices + kit[g].numIndices);
            count(stitched, wide.data(), wide.size(), kit[g].type == quarn::lib3ds::nvtristrip::PT_STRIP);
        }
        std::erase_if(stitched, [](const auto& entry) { return degenerate(entry.first); });
        if (stitched != expected)
            std::abort();
    }
    delete[] kit;
    return 0;
}
