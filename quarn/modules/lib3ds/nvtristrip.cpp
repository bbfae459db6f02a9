/*
 * Runs a 16-bit triangle list through TriangleStripper and repacks the result as an array of
 * groups the caller owns. Triangle groups pass through as lists; strips are either joined into one
 * or kept apart, depending on a module-wide switch that must be set before generateStrips is
 * called.
 */
#include "quarn/modules/lib3ds/nvtristrip.h"

#include <vector>

#include "quarn/modules/mesh/trianglestripper.h"

namespace quarn::lib3ds::nvtristrip {

namespace {

bool g_stitch = true;

// Expects a fresh group, since an array already held in indices would be overwritten without being
// freed.
void fill(PrimitiveGroup& group, PrimType type, const std::vector<std::uint32_t>& indices)
{
    group.type = type;
    group.numIndices = std::uint32_t(indices.size());
    group.indices = new std::uint16_t[indices.size()];
    for (std::size_t i = 0; i < indices.size(); ++i)
        group.indices[i] = std::uint16_t(indices[i]);
}

// Joins the strip to the end of the joined one through degenerate
// triangles, keeping every triangle's winding.
void stitch(std::vector<std::uint32_t>& joined, const std::vector<std::uint32_t>& strip)
{
    // Joining 4 5 6 to 0 1 2 3 gives 0 1 2 3 3 4 4 5 6, with the new strip at position 6. After
    // the five indices 0 1 2 3 4, the repeats end at the odd size 7, so one more is added. The
    // strip must not be empty, because its front is read.
    if (!joined.empty()) {
        const std::uint32_t last = joined.back();
        joined.push_back(last);
        joined.push_back(strip.front());
        // The strip's first triangle has to start at an even position.
        if (joined.size() % 2 != 0)
            joined.push_back(strip.front());
    }
    joined.insert(joined.end(), strip.begin(), strip.end());
}

} // namespace

void setStitchStrips(bool stitch) { g_stitch = stitch; }

bool generateStrips(const std::uint16_t* indices, std::uint32_t numIndices, PrimitiveGroup** groups,
                    std::uint16_t* numGroups)
{
    *groups = nullptr;
    *numGroups = 0;
    if (!indices || numIndices < 3)
        return false;
    std::vector<quarn::mesh::TriangleStripper::PrimitiveGroup> stripped;
    quarn::mesh::TriangleStripper(std::vector<std::uint32_t>(indices, indices + numIndices)).strip(stripped);

    std::vector<std::pair<PrimType, std::vector<std::uint32_t>>> out;
    std::vector<std::uint32_t> joined;
    for (auto& group : stripped) {
        if (group.type == quarn::mesh::TriangleStripper::GROUP_TRIANGLES)
            out.emplace_back(PT_LIST, std::move(group.indices));
        else if (g_stitch)
            stitch(joined, group.indices);
        else
            out.emplace_back(PT_STRIP, std::move(group.indices));
    }
    // Strips were gathered aside while lists went straight to out, so the joined strip is inserted
    // at the front to keep strips before lists.
    if (!joined.empty())
        out.insert(out.begin(), {PT_STRIP, std::move(joined)});
    // The count is returned in 16 bits, so more than 65535 groups is a failure. Checking before
    // the allocation leaves the caller nothing to free.
    if (out.empty() || out.size() > 0xffff)
        return false;
    *groups = new PrimitiveGroup[out.size()];
    for (std::size_t g = 0; g < out.size(); ++g)
        fill((*groups)[g], out[g].first, out[g].second);
    *numGroups = std::uint16_t(out.size());
    return true;
}

} // namespace quarn::lib3ds::nvtristrip
