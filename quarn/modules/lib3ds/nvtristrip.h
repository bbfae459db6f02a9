#pragma once

#include <cstdint>

// Our strip kit, called the way the strip modifier has always called its
// stripifier: 16-bit lists in, groups out that the caller frees.
namespace quarn::lib3ds::nvtristrip {

enum PrimType { PT_LIST = 0, PT_STRIP = 1, PT_FAN = 2 };

struct PrimitiveGroup
{
    PrimType type = PT_STRIP;
    std::uint32_t numIndices = 0;
    std::uint16_t* indices = nullptr;

    PrimitiveGroup() = default;
    PrimitiveGroup(const PrimitiveGroup&) = delete;
    PrimitiveGroup& operator=(const PrimitiveGroup&) = delete;
    ~PrimitiveGroup() { delete[] indices; }
};

// With stitching on (the default), all strips come back as one strip group
// joined by degenerate triangles.
void setStitchStrips(bool stitch);

// Strips the triangle list. On success *groups is an array of *numGroups
// groups (strips first, then at most one list of leftovers) that the caller
// releases with delete[]; on failure both are cleared.
bool generateStrips(const std::uint16_t* indices, std::uint32_t numIndices, PrimitiveGroup** groups,
                    std::uint16_t* numGroups);

} // namespace quarn::lib3ds::nvtristrip
