#include "quarn/modules/lib3ds/chunkcheck3ds.h"

#include <algorithm>

namespace quarn::lib3ds {

namespace {

constexpr std::uint16_t MAIN = 0x4D4D;
constexpr std::size_t HEADER = 6;
// Chunks nest a few levels only; the bound keeps the walk's recursion small
// for files made to nest deeply.
constexpr int MAX_DEPTH = 32;

std::uint16_t word(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::uint32_t dword(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Length of a zero-terminated text starting at p, with its zero, or 0 when
// the text does not end before end.
std::size_t textLength(const std::uint8_t* p, const std::uint8_t* end)
{
    for (const std::uint8_t* q = p; q < end; ++q)
        if (*q == 0)
            return std::size_t(q - p) + 1;
    return 0;
}

// How the content of a chunk is laid out, as far as the check needs it.
enum Layout {
    LAYOUT_LEAF,
    // Fixed bytes, then sub-chunks.
    LAYOUT_CONTAINER,
    // A text, then sub-chunks.
    LAYOUT_NAMED,
    LAYOUT_POINTS,
    LAYOUT_POINT_FLAGS,
    LAYOUT_TEXELS,
    LAYOUT_FACES,
    LAYOUT_MATERIAL_GROUP,
    LAYOUT_SMOOTHING,
    LAYOUT_TRACK,
    // Fixed bytes, then a text that must end within its buffer in lib3ds.
    LAYOUT_TEXT
};

// lib3ds keeps names in buffers of 64 bytes, the keyframer header's in 13;
// a longer name fails its read halfway and leaves lib3ds' reader state
// unbalanced for every later file.
constexpr std::size_t NAME_BUFFER = 64;
constexpr std::size_t HEADER_NAME_BUFFER = 13;

struct ChunkRule
{
    Layout layout;
    std::size_t fixed;
    std::size_t textBuffer = NAME_BUFFER;
};

ChunkRule ruleOf(std::uint16_t id)
{
    switch (id) {
    case 0x4D4D: // main
    case 0x3D3D: // mesh data
    case 0x4100: // triangle object
    case 0xAFFF: // material
    case 0xB000: // keyframer data
    case 0x2100: // ambient light
    case 0x1200: // solid background
    case 0x7001: // viewport layout
        return {LAYOUT_CONTAINER, 0};
    case 0x1300: return {LAYOUT_CONTAINER, 4};  // gradient: midpoint
    case 0x2200: return {LAYOUT_CONTAINER, 16}; // fog
    case 0x2302: return {LAYOUT_CONTAINER, 16}; // layered fog
    case 0x2300: return {LAYOUT_CONTAINER, 16}; // distance cue
    case 0x4000: return {LAYOUT_NAMED, 0};      // named object
    case 0x4600: return {LAYOUT_CONTAINER, 12}; // light
    case 0x4610: return {LAYOUT_CONTAINER, 20}; // spotlight
    case 0x4700: return {LAYOUT_CONTAINER, 32}; // camera
    case 0xA000: // material name
    case 0xA300: // map file name
    case 0xB011: // instance name
    case 0x1100: // background bitmap
    case 0x4625: // light exclusion
    case 0x4659: // spotlight projector
        return {LAYOUT_TEXT, 0};
    case 0xB00A: return {LAYOUT_TEXT, 2, HEADER_NAME_BUFFER}; // keyframer header
    case 0x4110: return {LAYOUT_POINTS, 0};
    case 0x4111: return {LAYOUT_POINT_FLAGS, 0};
    case 0x4140: return {LAYOUT_TEXELS, 0};
    case 0x4120: return {LAYOUT_FACES, 0};
    case 0x4130: return {LAYOUT_MATERIAL_GROUP, 0};
    case 0x4150: return {LAYOUT_SMOOTHING, 0};
    // Colours and percentages of a material hold a sub-chunk.
    case 0xA010: case 0xA020: case 0xA030: case 0xA040: case 0xA041: case 0xA050: case 0xA052: case 0xA053:
    case 0xA084:
    // Texture, mask and reflection maps hold their settings as sub-chunks.
    case 0xA200: case 0xA204: case 0xA210: case 0xA220: case 0xA230: case 0xA33A: case 0xA33B: case 0xA33C:
    case 0xA33D: case 0xA33E: case 0xA340: case 0xA342: case 0xA344: case 0xA346: case 0xA348: case 0xA34A:
    case 0xA34C:
    // Keyframer nodes.
    case 0xB001: case 0xB002: case 0xB003: case 0xB004: case 0xB005: case 0xB006: case 0xB007:
        return {LAYOUT_CONTAINER, 0};
    default:
        if (id >= 0xB020 && id <= 0xB029)
            return {LAYOUT_TRACK, 0};
        return {LAYOUT_LEAF, 0};
    }
}

// Bytes of a track key after its frame and flags, by track chunk.
std::size_t keyValueBytes(std::uint16_t id)
{
    switch (id) {
    case 0xB020: case 0xB022: case 0xB025: return 12; // vectors and colours
    case 0xB021: return 16;                           // angle and axis
    case 0xB029: return 0;                            // hide: the key alone
    case 0xB026: return 0;                            // morph: a name, checked apart
    default: return 4;                                // one float
    }
}

// What a triangle object has declared so far: lib3ds computes face normals
// from the points while it reads, so every face must name an existing point.
struct MeshState
{
    std::uint32_t points = 0;
    // One more than the largest point index a face named, 0 for none.
    std::uint32_t named = 0;
};

class Walker
{
public:
    const char* problem = "";

    bool fail(const char* what)
    {
        problem = what;
        return false;
    }

    // Sub-chunks from p to end, all of which must fit.
    bool children(const std::uint8_t* p, const std::uint8_t* end, int depth, std::uint32_t faces,
                  MeshState* mesh = nullptr)
    {
        if (depth > MAX_DEPTH)
            return fail("chunks nested too deeply");
        while (p < end) {
            if (std::size_t(end - p) < HEADER)
                return fail("chunk header past its parent");
            const std::uint32_t length = dword(p + 2);
            if (length < HEADER || length > std::size_t(end - p))
                return fail("chunk length outside its parent");
            if (!chunk(word(p), p + HEADER, p + length, depth, faces, mesh))
                return false;
            p += length;
        }
        return true;
    }

private:
    bool chunk(std::uint16_t id, const std::uint8_t* p, const std::uint8_t* end, int depth, std::uint32_t faces,
               MeshState* mesh)
    {
        const std::size_t size = std::size_t(end - p);
        const ChunkRule rule = ruleOf(id);
        switch (rule.layout) {
        case LAYOUT_LEAF:
            return true;
        case LAYOUT_CONTAINER: {
            if (size < rule.fixed)
                return fail("chunk shorter than its data");
            MeshState triangles;
            if (!children(p + rule.fixed, end, depth + 1, faces, id == 0x4100 ? &triangles : mesh))
                return false;
            return id < 0xB001 || id > 0xB007 || keyframerNode(p, end);
        }
        case LAYOUT_TEXT: {
            if (size < rule.fixed)
                return fail("chunk shorter than its data");
            const std::size_t text = textLength(p + rule.fixed, end);
            if (text == 0 || text > rule.textBuffer)
                return fail("name without end");
            return true;
        }
        case LAYOUT_NAMED: {
            const std::size_t text = textLength(p, end);
            if (text == 0 || text > NAME_BUFFER)
                return fail("name without end");
            return children(p + text, end, depth + 1, faces);
        }
        case LAYOUT_POINTS:
            if (!counted(p, end, 12))
                return false;
            if (mesh) {
                mesh->points = word(p);
                if (mesh->named > mesh->points)
                    return fail("face names a point that does not exist");
            }
            return true;
        case LAYOUT_POINT_FLAGS:
            return counted(p, end, 2);
        case LAYOUT_TEXELS:
            return counted(p, end, 8);
        case LAYOUT_FACES: {
            if (!counted(p, end, 8))
                return false;
            const std::uint32_t count = word(p);
            if (mesh) {
                for (std::uint32_t f = 0; f < count; ++f)
                    for (int k = 0; k < 3; ++k)
                        mesh->named = std::max<std::uint32_t>(mesh->named, word(p + 2 + 8 * f + 2 * k) + 1u);
                if (mesh->named > mesh->points)
                    return fail("face names a point that does not exist");
            }
            return children(p + 2 + std::size_t(count) * 8, end, depth + 1, count);
        }
        case LAYOUT_MATERIAL_GROUP: {
            const std::size_t text = textLength(p, end);
            if (text == 0 || text > NAME_BUFFER)
                return fail("name without end");
            p += text;
            if (!counted(p, end, 2))
                return false;
            const std::uint32_t count = word(p);
            for (std::uint32_t i = 0; i < count; ++i)
                if (word(p + 2 + 2 * i) >= faces)
                    return fail("material group names a face that does not exist");
            return true;
        }
        case LAYOUT_SMOOTHING:
            if (size < std::size_t(faces) * 4)
                return fail("smoothing groups shorter than the faces");
            return true;
        case LAYOUT_TRACK:
            return track(id, p, end);
        }
        return true;
    }

    // lib3ds files a node under its parent by id while it reads, and recurses
    // without end on a node that is its own parent. The sub-chunks are known
    // to fit.
    bool keyframerNode(const std::uint8_t* p, const std::uint8_t* end)
    {
        // lib3ds gives a node without a header parent 0.
        bool hasId = false;
        std::uint16_t id = 0;
        std::uint16_t parent = 0;
        while (p < end) {
            const std::uint16_t child = word(p);
            const std::uint32_t length = dword(p + 2);
            const std::uint8_t* content = p + HEADER;
            if (child == 0xB030 && length >= HEADER + 2) {
                hasId = true;
                id = word(content);
            } else if (child == 0xB010) {
                const std::size_t text = textLength(content, p + length);
                if (text == 0 || text > NAME_BUFFER || text + 6 > length - HEADER)
                    return fail("node header shorter than its data");
                parent = word(content + text + 4);
            }
            p += length;
        }
        // Without an id lib3ds numbers the node itself, in ways that can
        // make a parent of the node's own.
        if (!hasId)
            return fail("node without an id");
        if (parent != 0xFFFF && id == parent)
            return fail("node is its own parent");
        return true;
    }

    // A 16-bit count, then count elements of the given size.
    bool counted(const std::uint8_t* p, const std::uint8_t* end, std::size_t element)
    {
        if (std::size_t(end - p) < 2 || std::size_t(word(p)) * element > std::size_t(end - p) - 2)
            return fail("array longer than its chunk");
        return true;
    }

    // Flags, two unused words, the key count and the keys: each key is a
    // frame, its shape flags, one float per shape flag and the values.
    bool track(std::uint16_t id, const std::uint8_t* p, const std::uint8_t* end)
    {
        if (std::size_t(end - p) < 14)
            return fail("track header past its chunk");
        const std::uint32_t keys = dword(p + 10);
        p += 14;
        for (std::uint32_t k = 0; k < keys; ++k) {
            if (std::size_t(end - p) < 6)
                return fail("track keys past their chunk");
            const std::uint16_t flags = word(p + 4);
            std::size_t bytes = 6;
            for (int bit = 0; bit < 5; ++bit)
                if (flags & (1u << bit))
                    bytes += 4;
            bytes += keyValueBytes(id);
            if (bytes > std::size_t(end - p))
                return fail("track keys past their chunk");
            p += bytes;
            if (id == 0xB026) {
                const std::size_t text = textLength(p, end);
                if (text == 0 || text > NAME_BUFFER)
                    return fail("morph name without end");
                p += text;
            }
        }
        return true;
    }
};

} // namespace

bool looksLike3ds(const std::uint8_t* data, std::size_t size) { return size >= HEADER && word(data) == MAIN; }

const char* checkChunks3ds(const std::uint8_t* data, std::size_t size)
{
    if (!looksLike3ds(data, size))
        return "no main chunk";
    const std::uint32_t length = dword(data + 2);
    if (length < HEADER || length > size)
        return "main chunk longer than the file";
    Walker walker;
    walker.children(data + HEADER, data + length, 0, 0);
    return walker.problem;
}

} // namespace quarn::lib3ds
