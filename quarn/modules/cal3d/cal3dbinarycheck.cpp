/*
 * Walks the bytes of a Cal3D binary file once from front to back, building nothing, and throws at
 * the first value that does not fit. checkBinaryPart picks the walk for the kind of file, and each
 * walk drives a PartWalker whose position moves only forward and never past the end, because every
 * read first asks whether the bytes are there. The walks must therefore take the fields in the
 * exact order of the file: one missed field would shift all that follow.
 */
#include "quarn/modules/cal3d/cal3dbinarycheck.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "quarn/core/sourcelocation.h"
#include "quarn/io/binaryioexception.h"

namespace quarn::cal3d {

namespace {

// The file versions this Cal3D reads, all in the layout walked below.
constexpr std::int32_t EARLIEST_VERSION = 699;
constexpr std::int32_t CURRENT_VERSION = 1100;

class PartWalker
{
public:
    PartWalker(const std::string& bytes, const std::string& fileName) : m_bytes(bytes), m_fileName(fileName) {}

    [[noreturn]] void reject(const std::string& what) const
    {
        quarn::io::ContentException error("Cal3D: " + what, QUARN_SOURCE_POSITION);
        error.setFileName(m_fileName);
        throw error;
    }

    // The literal's closing zero is the fourth byte compared, so a file must start with the three
    // letters and a zero byte. The version follows and may be either limit itself.
    void header(const char* magic)
    {
        need(4);
        if (std::memcmp(m_bytes.data() + m_position, magic, 4) != 0)
            reject("Invalid file format.");
        m_position += 4;
        const std::int32_t version = integer();
        if (version < EARLIEST_VERSION || version > CURRENT_VERSION)
            reject("Incompatible file version.");
    }

    std::int32_t integer()
    {
        need(4);
        std::int32_t value;
        // The position need not be a multiple of 4, so the value is copied out instead of being
        // read through a cast pointer; its bytes are taken in the machine's own order.
        std::memcpy(&value, m_bytes.data() + m_position, 4);
        m_position += 4;
        return value;
    }

    void skip(std::size_t bytes)
    {
        need(bytes);
        m_position += bytes;
    }

    // A count of elements of at least the given size each, which the bytes
    // left must hold.
    std::int32_t count(std::size_t elementSize)
    {
        const std::int32_t value = integer();
        // Dividing the bytes left avoids the overflow a product could have. With 100 bytes left
        // and elements of 68, 100 / 68 is 1, so a count of 2 is refused.
        if (value < 0 || static_cast<std::size_t>(value) > remaining() / elementSize)
            reject("Invalid count.");
        return value;
    }

    // Accepts first up to but not including end; a first of -1 lets -1 through, as for a bone
    // without a parent.
    void index(std::int32_t value, std::int32_t first, std::int32_t end)
    {
        if (value < first || value >= end)
            reject("Invalid index.");
    }

    // Cal3D takes strings up to their first zero, which must be inside.
    void text()
    {
        // A length of 0 is refused too, since there is then no zero byte to find.
        const std::size_t length = static_cast<std::size_t>(count(1));
        if (!std::memchr(m_bytes.data() + m_position, '\0', length))
            reject("Invalid string.");
        m_position += length;
    }

private:
    // Cannot wrap below zero, as the position only moves by amounts already checked against it.
    std::size_t remaining() const { return m_bytes.size() - m_position; }
    void need(std::size_t bytes) const
    {
        if (bytes > remaining())
            reject("Unexpected end of file.");
    }

    const std::string& m_bytes;
    const std::string& m_fileName;
    std::size_t m_position = 0;
};

constexpr std::size_t FLOAT = 4;
constexpr std::size_t INT = 4;
constexpr std::size_t VECTOR = 3 * FLOAT;
constexpr std::size_t QUATERNION = 4 * FLOAT;
constexpr std::int32_t MAX_TEXTURE_SETS = 15;

void walkSkeleton(PartWalker& in)
{
    in.header("CSF");
    // Name length, transforms, parent and child count.
    const std::int32_t bones = in.count(INT + 2 * (VECTOR + QUATERNION) + 2 * INT);
    // Parents and child links are collected first, because a child may be listed before its own
    // record has been read; the comparison waits until every bone's parent is known.
    std::vector<std::int32_t> parents;
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
    for (std::int32_t bone = 0; bone < bones; ++bone) {
        in.text();
        in.skip(2 * (VECTOR + QUATERNION));
        const std::int32_t parent = in.integer();
        in.index(parent, -1, bones);
        if (parent == bone)
            in.reject("Invalid index.");
        parents.push_back(parent);
        const std::int32_t children = in.count(INT);
        for (std::int32_t child = 0; child < children; ++child) {
            const std::int32_t id = in.integer();
            in.index(id, 0, bones);
            links.emplace_back(bone, id);
        }
    }
    // Cal3D walks the child lists from the roots at once: each child must
    // name its lister as parent, so the walk is a tree and ends.
    for (const auto& [bone, child] : links)
        if (parents[std::size_t(child)] != bone)
            in.reject("Invalid index.");
}

void walkAnimation(PartWalker& in)
{
    in.header("CAF");
    in.skip(FLOAT);
    const std::int32_t tracks = in.count(2 * INT);
    for (std::int32_t track = 0; track < tracks; ++track) {
        // No skeleton is at hand here, so the track's bone number only has to be non-negative.
        in.index(in.integer(), 0, INT32_MAX);
        // A track without keys has no state to give.
        const std::int32_t keys = in.count(FLOAT + VECTOR + QUATERNION);
        if (keys == 0)
            in.reject("Invalid count.");
        in.skip(static_cast<std::size_t>(keys) * (FLOAT + VECTOR + QUATERNION));
    }
}

void walkSubmesh(PartWalker& in)
{
    in.integer(); // material thread
    const std::int32_t vertices = in.integer();
    const std::int32_t faces = in.integer();
    const std::int32_t lods = in.integer();
    const std::int32_t springs = in.integer();
    const std::int32_t textureSets = in.integer();
    // Cal3D reserves per texture set even without vertices; no vertex
    // format holds more than MAX_TEXTURE_SETS of them.
    if (vertices < 0 || faces < 0 || lods < 0 || springs < 0 || textureSets < 0 || textureSets > MAX_TEXTURE_SETS)
        in.reject("Invalid count.");
    const std::size_t vertexSize = 2 * VECTOR + 2 * INT + std::size_t(textureSets) * 2 * FLOAT + INT;
    // Counts must fit before anything is read, as Cal3D reserves them first.
    PartWalker probe = in;
    // The copy has its own position over the same bytes, so skipping in it leaves the real walk
    // where it was. With one texture set a vertex takes at least 24 + 8 + 8 + 4 = 44 bytes, its
    // influences not counted; 10 such vertices, no springs and 2 faces need 440 + 24 = 464 bytes.
    probe.skip(std::size_t(vertices) * vertexSize + std::size_t(springs) * 16 + std::size_t(faces) * 3 * INT);
    for (std::int32_t vertex = 0; vertex < vertices; ++vertex) {
        in.skip(2 * VECTOR);
        // The first number may be -1, and the second may equal the face count.
        in.index(in.integer(), -1, vertices);
        in.index(in.integer(), 0, faces + 1);
        in.skip(std::size_t(textureSets) * 2 * FLOAT);
        const std::int32_t influences = in.count(INT + FLOAT);
        for (std::int32_t i = 0; i < influences; ++i) {
            in.index(in.integer(), 0, INT32_MAX);
            in.skip(FLOAT);
        }
        // This float is in the file only when the sub-mesh has springs; the minimum vertex size
        // above leaves it out.
        if (springs > 0)
            in.skip(FLOAT);
    }
    for (std::int32_t spring = 0; spring < springs; ++spring) {
        in.index(in.integer(), 0, vertices);
        in.index(in.integer(), 0, vertices);
        in.skip(2 * FLOAT);
    }
    for (std::int32_t face = 0; face < faces; ++face)
        for (int corner = 0; corner < 3; ++corner)
            in.index(in.integer(), 0, vertices);
}

void walkMesh(PartWalker& in)
{
    in.header("CMF");
    const std::int32_t submeshes = in.count(6 * INT);
    for (std::int32_t submesh = 0; submesh < submeshes; ++submesh)
        walkSubmesh(in);
}

void walkMaterial(PartWalker& in)
{
    in.header("CRF");
    in.skip(3 * 4 + FLOAT);
    const std::int32_t maps = in.count(INT);
    for (std::int32_t map = 0; map < maps; ++map)
        in.text();
}

} // namespace

void checkBinaryPart(const std::string& bytes, Cal3DPartKind kind, const std::string& fileName)
{
    PartWalker in(bytes, fileName);
    switch (kind) {
    case PART_SKELETON:
        walkSkeleton(in);
        break;
    case PART_ANIMATION:
        walkAnimation(in);
        break;
    case PART_MESH:
        walkMesh(in);
        break;
    case PART_MATERIAL:
        walkMaterial(in);
        break;
    }
}

} // namespace quarn::cal3d
