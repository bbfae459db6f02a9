#pragma once

#include <cstdint>
#include <vector>

namespace quarn::mesh {

// Turns an indexed triangle list into triangle strips by walking the
// triangles' shared edges: from each start triangle it tries the three
// directions, grows each strip both ways and keeps the longest. Options order
// the starts by fewest neighbours, keep every triangle's winding, and join
// all strips into one with degenerate triangles.
class EdgeStriper
{
public:
    struct CreateInfo
    {
        std::uint32_t faceCount = 0;
        // Three indices per triangle; the 16-bit ones are read when the 32-bit
        // ones are absent, and every triangle is (0, 1, 2) when both are.
        const std::uint32_t* indices32 = nullptr;
        const std::uint16_t* indices16 = nullptr;
        bool askForWords = false;
        bool oneSided = false;
        bool sortedStarts = false;
        bool connectAllStrips = false;
    };

    // Owned by the striper, valid until the next init or its destruction.
    struct Result
    {
        std::uint32_t stripCount = 0;
        const std::uint32_t* stripLengths = nullptr;
        // All strips back to back, 16-bit when words were asked for.
        const void* stripIndices = nullptr;
    };

    // Builds the edge adjacency. False, leaving the striper empty, when an
    // edge is shared by more than two triangles or the mesh is too large to
    // link.
    bool init(const CreateInfo& info);
    // False without a successful init.
    bool compute(Result& result);

private:
    static constexpr std::uint32_t BORDER = 0xffffffffu;

    struct Triangle
    {
        std::uint32_t v[3];
        // Per edge (V0,V1), (V0,V2), (V1,V2): BORDER, or the neighbour in the
        // low 30 bits and its edge number in the top two.
        std::uint32_t links[3];
    };

    // A triangle's stamp when it is in a built strip; any other value is the
    // number of the last direction that walked over it.
    static constexpr std::uint32_t USED = 0xffffffffu;

    void clear();
    bool linkByVertex(std::uint32_t highest);
    bool linkBySorting();
    bool linkEdges(std::uint32_t first, std::uint32_t second, std::uint32_t a, std::uint32_t b);
    bool link(std::uint32_t first, std::uint32_t second, std::uint32_t a, std::uint32_t b);
    void linkKnown(std::uint32_t first, std::uint32_t edgeOne, std::uint32_t second, std::uint32_t edgeTwo);
    std::vector<std::uint32_t> startOrder() const;
    std::uint32_t bestStrip(std::uint32_t face);
    std::uint32_t trackPart(std::uint32_t face, std::uint32_t oldest, std::uint32_t middle, std::uint32_t* strip,
                            std::uint32_t* faces);
    void connectStrips();
    void fillResult(Result& result) const;

    std::vector<Triangle> m_triangles;
    std::vector<std::uint32_t> m_stamps;
    std::uint32_t m_trial = 0;
    // Each large enough for a strip over every triangle, kept between strips.
    std::vector<std::uint32_t> m_trialStrip, m_trialFaces, m_bestStrip, m_bestFaces;
    std::vector<std::uint32_t> m_lengths;
    std::vector<std::uint32_t> m_indices;
    std::vector<std::uint16_t> m_words;
    bool m_ready = false;
    bool m_askForWords = false;
    bool m_oneSided = false;
    bool m_sortedStarts = false;
    bool m_connectAllStrips = false;
};

} // namespace quarn::mesh
