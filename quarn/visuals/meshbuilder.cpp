#include "quarn/visuals/meshbuilder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

#include "quarn/core/assert.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/objects/visual.h"
#include "quarn/visuals/geometry/face.h"
#include "quarn/visuals/indexsize.h"

namespace quarn::visuals {

using quarn::graphics::IndexBuffer;
using quarn::graphics::Material;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using quarn::visuals::geometry::AttributeSource;
using quarn::visuals::geometry::FanTriangle;
using quarn::visuals::geometry::Position;

namespace {

constexpr const char* COPY_FUNCTION = "quarn::visuals::MeshBuilder::Impl::copyVertexAttribute";
constexpr const char* APPLY_FUNCTION = "quarn::visuals::MeshBuilder::Impl::apply";

// A triangle cut from a face: the face's corners 0, k and k + 1 (after the
// triangulation has put the fan apex first). The corners stay in the face
// rather than being copied per triangle.
struct BuiltTriangle
{
    std::uint32_t face = 0;
    std::uint32_t k = 0;

    std::uint32_t corner(int c) const { return c == 0 ? 0 : k + std::uint32_t(c) - 1; }
};

// One polygon: a run of corners in the builder's corner store.
struct BuiltFace
{
    std::size_t first = 0;
    std::size_t count = 0;
};

// The faces of one sub-mesh key and, after apply, their triangles.
struct SubMeshFaces
{
    Material* key = nullptr;
    std::vector<BuiltFace> faces;
    std::vector<BuiltTriangle> triangles;
    // Per triangle its unit normal, three floats, kept only for generating
    // normals.
    std::vector<float> triangleNormals;
    // Per triangle corner, the generated normal it takes, -1 for its own.
    std::vector<std::int32_t> generatedNormals;
};

// Storage a finished builder leaves to the next one on its thread: meshes
// built one after another (a level's, or pieces rebuilt again and again)
// then reuse it rather than ask the system for fresh memory each time.
// Each array is kept up to a bound, the larger one winning.
struct SpareStorage
{
    std::vector<std::uint32_t> cornerIndices;
    std::vector<std::uint8_t> cornerHard;
    std::vector<BuiltFace> faces;
    std::vector<BuiltTriangle> triangles;

    ~SpareStorage();
};

constexpr std::size_t SPARE_BYTES = std::size_t(32) << 20;

thread_local SpareStorage t_spare;
// Set once the thread's spare storage is gone, for builders destroyed
// after it.
thread_local bool t_spareGone = false;

SpareStorage::~SpareStorage() { t_spareGone = true; }

// Both only while the thread's spare storage is alive.
template <class T> void takeSpare(std::vector<T>& to, std::vector<T>& spare)
{
    if (!to.empty() || spare.capacity() <= to.capacity())
        return;
    to.swap(spare);
    to.clear();
}

template <class T> void leaveSpare(std::vector<T>& from, std::vector<T>& spare)
{
    if (from.capacity() <= spare.capacity() || from.capacity() * sizeof(T) > SPARE_BYTES)
        return;
    from.clear();
    from.swap(spare);
}

// A float attribute with values: its bytes are copied straight from the
// source into the vertex.
struct FloatCopy
{
    const AttributeSource* source = nullptr;
    std::uint32_t offset = 0;
    std::uint32_t bytes = 0;
};

// The usual sizes get a copy of fixed length, which the compiler inlines.
void copyFloats(std::uint8_t* to, const float* from, std::uint32_t bytes)
{
    switch (bytes) {
    case 8:
        std::memcpy(to, from, 8);
        break;
    case 12:
        std::memcpy(to, from, 12);
        break;
    case 16:
        std::memcpy(to, from, 16);
        break;
    default:
        std::memcpy(to, from, bytes);
    }
}

// Indices first, first + 1, ... up to end, from the start of the buffer, as
// IndexBuffer::writeIndex writes them (little-endian).
void writeCounting(std::uint8_t* data, std::uint32_t indexSize, std::uint32_t first, std::uint32_t end)
{
    if constexpr (std::endian::native == std::endian::little) {
        if (indexSize == 4) {
            for (std::uint32_t i = first; i < end; ++i)
                std::memcpy(data + std::size_t(i - first) * 4, &i, 4);
            return;
        }
        if (indexSize == 2) {
            for (std::uint32_t i = first; i < end; ++i) {
                const std::uint16_t value = std::uint16_t(i);
                std::memcpy(data + std::size_t(i - first) * 2, &value, 2);
            }
            return;
        }
    }
    for (std::uint32_t i = first; i < end; ++i)
        IndexBuffer::writeIndex(data, indexSize, i - first, i);
}

// Gives an attribute source another value table for a scope.
class SourceSwap
{
public:
    SourceSwap(AttributeSource& source, const AttributeSource& replacement) : m_source(source), m_kept(source)
    {
        m_source = replacement;
    }
    ~SourceSwap() { m_source = m_kept; }
    SourceSwap(const SourceSwap&) = delete;
    SourceSwap& operator=(const SourceSwap&) = delete;

private:
    AttributeSource& m_source;
    AttributeSource m_kept;
};

} // namespace

struct MeshBuilder::Impl
{
    Impl()
    {
        if (t_spareGone)
            return;
        takeSpare(m_cornerIndices, t_spare.cornerIndices);
        takeSpare(m_cornerHard, t_spare.cornerHard);
    }
    Impl(const Impl&) = default;
    Impl& operator=(const Impl&) = delete;
    ~Impl()
    {
        if (t_spareGone)
            return;
        leaveSpare(m_cornerIndices, t_spare.cornerIndices);
        leaveSpare(m_cornerHard, t_spare.cornerHard);
        for (SubMeshFaces& subMesh : m_subMeshes) {
            leaveSpare(subMesh.faces, t_spare.faces);
            leaveSpare(subMesh.triangles, t_spare.triangles);
        }
    }

    std::vector<AttributeSource> m_sources;
    // In the order the keys first appear, so that the same input always
    // gives the same sub-mesh order, whatever the materials' addresses.
    std::vector<SubMeshFaces> m_subMeshes;
    std::unordered_map<Material*, std::size_t> m_keyIndex;
    // Every corner's value indices, one per declared attribute (so a
    // missing one reads as 0), and its hard flag, in the order the corners
    // were added: a face names a run of them. One store for all corners
    // rather than an array per face keeps a big mesh to a few allocations.
    std::vector<std::uint32_t> m_cornerIndices;
    std::vector<std::uint8_t> m_cornerHard;
    std::size_t m_cornerWidth = 0;
    // Scratch of the triangulation, reused from face to face.
    std::vector<Position> m_scratchPositions;
    std::vector<bool> m_scratchRepeats;
    std::vector<FanTriangle> m_scratchFan;
    VertexFormat m_format;
    // The sub-mesh whose last face addVertex appends to; -1 before any.
    std::int64_t m_currentSubMesh = -1;
    std::uint32_t m_normalGeneration = 0;
    double m_minimumFaceArea = 0.0;
    std::vector<std::int32_t> m_smoothNormalOfPosition;
    std::vector<std::int32_t> m_faceNormalOfTriangle;

    std::uint32_t valueIndex(std::size_t corner, std::size_t attribute) const
    {
        return attribute < m_cornerWidth ? m_cornerIndices[corner * m_cornerWidth + attribute] : 0;
    }
    void widenCorners(std::size_t width);
    void gatherPositions(const BuiltFace& face);
    bool triangulate(BuiltFace& face, double minimumArea, std::vector<FanTriangle>& triangles, bool gathered = false);
    bool validate(BuiltFace& face);
    void apply(quarn::objects::Visual& visual);
    bool validateMesh() const;
    std::size_t positionAttribute() const;
    void checkCornerIndices(std::size_t skippedAttribute) const;
    void copyVertexAttribute(std::uint32_t index, const AttributeSource& source, const VertexAttribute& attribute,
                             std::uint8_t* destination) const;
    void generateNormals(SubMeshFaces& subMesh, std::vector<float>& normals, std::uint32_t& next);
};

std::size_t MeshBuilder::Impl::positionAttribute() const
{
    const VertexAttribute* position =
        m_format.findAttribute(quarn::graphics::VertexAttribute::POSITION.getIdentifier());
    return position ? position->getIndex() : 0;
}

bool MeshBuilder::Impl::validateMesh() const
{
    std::ostringstream messages;
    if (m_subMeshes.empty())
        messages << "No sub-meshes defined!\n";
    if (m_sources.empty())
        messages << "No vertex attributes defined!\n";
    if (!m_subMeshes.empty() && !m_sources.empty()) {
        const std::size_t position = positionAttribute();
        for (const SubMeshFaces& subMesh : m_subMeshes) {
            for (std::size_t f = 0; f < subMesh.faces.size(); ++f) {
                const BuiltFace& face = subMesh.faces[f];
                if (face.count < 3) {
                    messages << "Face #" << f << " has only " << face.count << " vertices!\n";
                    continue;
                }
                for (std::size_t i = 1; i < face.count; ++i)
                    if (valueIndex(face.first + i, position) == valueIndex(face.first + i - 1, position))
                        messages << "Face #" << f << ", vertex #" << i << " is duplicated!\n";
            }
        }
    }
    const std::string text = messages.str();
    if (!text.empty())
        throw quarn::core::Exception(text, QUARN_FILE, __LINE__, "quarn::visuals::MeshBuilder::Impl::validateMesh");
    return true;
}

// Index data comes from files: every index that names a value is checked
// before anything reads a value.
void MeshBuilder::Impl::checkCornerIndices(std::size_t skippedAttribute) const
{
    for (std::size_t a = 0; a < m_sources.size(); ++a) {
        const AttributeSource& source = m_sources[a];
        if (a == skippedAttribute || !source.hasValues())
            continue;
        // One pass over the whole store tells that every index is in range;
        // only otherwise are the faces walked, to name the first bad one.
        std::uint32_t largest = 0;
        for (std::size_t at = a; at < m_cornerIndices.size(); at += m_cornerWidth)
            largest = std::max(largest, m_cornerIndices[at]);
        if (largest < source.count)
            continue;
        for (const SubMeshFaces& subMesh : m_subMeshes)
            for (const BuiltFace& face : subMesh.faces)
                for (std::size_t corner = face.first; corner < face.first + face.count; ++corner)
                    if (valueIndex(corner, a) >= source.count)
                        throw quarn::core::OutOfBoundsException(valueIndex(corner, a), source.count, QUARN_FILE,
                                                                __LINE__, COPY_FUNCTION);
    }
}

void MeshBuilder::Impl::copyVertexAttribute(std::uint32_t index, const AttributeSource& source,
                                            const VertexAttribute& attribute, std::uint8_t* destination) const
{
    if (!source.hasValues()) {
        std::memset(destination, 0, attribute.byteSize());
        return;
    }
    if (index >= source.count)
        throw quarn::core::OutOfBoundsException(index, source.count, QUARN_FILE, __LINE__, COPY_FUNCTION);
    const float* value = source.value(index);
    if (attribute.getType() == VertexAttribute::TYPE_FLOAT) {
        std::memcpy(destination, value, std::min<std::uint32_t>(source.components, attribute.getSize()) * 4u);
    } else if (attribute.getType() == VertexAttribute::TYPE_UNSIGNED_BYTE) {
        for (std::uint32_t c = 0; c < attribute.getSize(); ++c)
            destination[c] = c < source.components ? quarn::graphics::colorComponentToByte(value[c]) : 255;
    }
}

float MeshBuilder::cornerWeight(const float* corner, const float* first, const float* second)
{
    const float ax = first[0] - corner[0], ay = first[1] - corner[1], az = first[2] - corner[2];
    const float bx = second[0] - corner[0], by = second[1] - corner[1], bz = second[2] - corner[2];
    const float la = std::sqrt(ax * ax + ay * ay + az * az);
    const float lb = std::sqrt(bx * bx + by * by + bz * bz);
    if (la == 0.0f || lb == 0.0f)
        return 0.0f;
    const float angle = std::acos(std::clamp((ax * bx + ay * by + az * bz) / (la * lb), -1.0f, 1.0f));
    const float cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    return angle * 0.5f * std::sqrt(cx * cx + cy * cy + cz * cz);
}

// Corners added before an attribute was declared take index 0 for it.
void MeshBuilder::Impl::widenCorners(std::size_t width)
{
    const std::size_t corners = m_cornerHard.size();
    if (corners != 0 && width != m_cornerWidth) {
        std::vector<std::uint32_t> wider(corners * width, 0);
        const std::size_t kept = std::min(width, m_cornerWidth);
        for (std::size_t c = 0; c < corners; ++c)
            std::copy_n(m_cornerIndices.begin() + std::ptrdiff_t(c * m_cornerWidth), kept,
                        wider.begin() + std::ptrdiff_t(c * width));
        m_cornerIndices = std::move(wider);
    }
    m_cornerWidth = width;
}

void MeshBuilder::Impl::gatherPositions(const BuiltFace& face)
{
    geometry::gatherCornerPositions(
        m_sources.front(), face.count, [&](std::size_t i) { return valueIndex(face.first + i, 0); },
        m_scratchPositions);
}

// Puts the corner with the largest angle first (rotating the face's corners
// in the store) and cuts the fan from it.
// `gathered`: the scratch already holds the face's positions.
bool MeshBuilder::Impl::triangulate(BuiltFace& face, double minimumArea, std::vector<FanTriangle>& triangles,
                                    bool gathered)
{
    std::vector<Position>& p = m_scratchPositions;
    if (!gathered)
        gatherPositions(face);
    if (face.count > 3) {
        const std::size_t apex = geometry::fanApex(p);
        if (apex != 0) {
            std::rotate(p.begin(), p.begin() + std::ptrdiff_t(apex), p.end());
            auto indices = m_cornerIndices.begin() + std::ptrdiff_t(face.first * m_cornerWidth);
            std::rotate(indices, indices + std::ptrdiff_t(apex * m_cornerWidth),
                        indices + std::ptrdiff_t(face.count * m_cornerWidth));
            auto hard = m_cornerHard.begin() + std::ptrdiff_t(face.first);
            std::rotate(hard, hard + std::ptrdiff_t(apex), hard + std::ptrdiff_t(face.count));
        }
    }
    return geometry::cutFan(p, minimumArea, triangles);
}

// Removes repeated corners (same position index or same coordinates as an
// earlier corner); false when the face must be discarded. When true, the
// scratch holds the positions of the corners left, in their order.
bool MeshBuilder::Impl::validate(BuiltFace& face)
{
    const std::size_t n = face.count;
    if (n < 3)
        return false;
    gatherPositions(face);
    const std::size_t repeats = geometry::markRepeatedCorners(
        n, [&](std::size_t i) { return valueIndex(face.first + i, 0); }, m_scratchPositions, m_scratchRepeats);
    if (repeats == 0)
        return true;
    if (n - repeats < 3)
        return false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (m_scratchRepeats[i])
            continue;
        if (kept != i) {
            std::copy_n(m_cornerIndices.begin() + std::ptrdiff_t((face.first + i) * m_cornerWidth), m_cornerWidth,
                        m_cornerIndices.begin() + std::ptrdiff_t((face.first + kept) * m_cornerWidth));
            m_cornerHard[face.first + kept] = m_cornerHard[face.first + i];
        }
        ++kept;
    }
    face.count = kept;
    m_scratchFan.clear();
    triangulate(face, m_minimumFaceArea, m_scratchFan);
    return !m_scratchFan.empty();
}

void MeshBuilder::Impl::generateNormals(SubMeshFaces& subMesh, std::vector<float>& normals, std::uint32_t& next)
{
    const AttributeSource& positions = m_sources.front();
    const bool smooth = (m_normalGeneration & NORMALS_SMOOTH) != 0;
    const bool faceAtHard = (m_normalGeneration & NORMALS_FACE_AT_HARD) != 0;
    const std::uint32_t firstOfKey = next;
    m_smoothNormalOfPosition.assign(positions.hasValues() ? positions.count : 1, -1);
    m_faceNormalOfTriangle.assign(subMesh.triangles.size(), -1);
    static const float origin[3] = {0.0f, 0.0f, 0.0f};
    auto positionOf = [&](std::size_t corner) -> const float* {
        return positions.hasValues() && positions.components >= 3 ? positions.value(valueIndex(corner, 0)) : origin;
    };
    subMesh.generatedNormals.assign(subMesh.triangles.size() * 3, -1);
    for (std::size_t t = 0; t < subMesh.triangles.size(); ++t) {
        const BuiltTriangle& triangle = subMesh.triangles[t];
        const std::size_t first = subMesh.faces[triangle.face].first;
        const float* unit = &subMesh.triangleNormals[3 * t];
        for (int c = 0; c < 3; ++c) {
            const std::size_t corner = first + triangle.corner(c);
            const bool hard = m_cornerHard[corner] != 0;
            const std::uint32_t p = positions.hasValues() ? valueIndex(corner, 0) : 0;
            std::int32_t n = -1;
            if (!hard && smooth) {
                if (m_smoothNormalOfPosition[p] < 0)
                    m_smoothNormalOfPosition[p] = std::int32_t(next++);
                n = m_smoothNormalOfPosition[p];
            } else if (hard && faceAtHard) {
                if (m_faceNormalOfTriangle[t] < 0) {
                    m_faceNormalOfTriangle[t] = std::int32_t(next++);
                    std::copy(unit, unit + 3, &normals[std::size_t(m_faceNormalOfTriangle[t]) * 3]);
                }
                n = m_faceNormalOfTriangle[t];
            }
            if (smooth && m_smoothNormalOfPosition[p] >= 0) {
                float* sum = &normals[std::size_t(m_smoothNormalOfPosition[p]) * 3];
                const float weight = MeshBuilder::cornerWeight(positionOf(corner),
                                                               positionOf(first + triangle.corner((c + 1) % 3)),
                                                               positionOf(first + triangle.corner((c + 2) % 3)));
                const float kept[3] = {sum[0], sum[1], sum[2]};
                for (int k = 0; k < 3; ++k)
                    sum[k] += unit[k] * weight;
                if (sum[0] == 0.0f && sum[1] == 0.0f && sum[2] == 0.0f) {
                    QUARN_LOG(LOG_WARNING) << "Possible error in triangulation!" << std::endl;
                    std::copy(kept, kept + 3, sum);
                }
            }
            if (n >= 0)
                subMesh.generatedNormals[3 * t + std::size_t(c)] = n;
        }
    }
    // A normal nothing added to stays zero rather than becoming NaN.
    for (std::uint32_t i = firstOfKey; i < next; ++i) {
        float* v = &normals[std::size_t(i) * 3];
        const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (length > 0.0f)
            for (int k = 0; k < 3; ++k)
                v[k] /= length;
    }
}

void MeshBuilder::Impl::apply(quarn::objects::Visual& visual)
{
    if (m_subMeshes.empty())
        throw quarn::core::Exception("No sub-meshes specified!", QUARN_FILE, __LINE__, APPLY_FUNCTION);
    if (m_sources.empty())
        throw quarn::core::Exception("No vertex attributes specified!", QUARN_FILE, __LINE__, APPLY_FUNCTION);

    // Generated normals replace the indices of the corners they go to, so
    // those are checked when the vertices are written.
    const VertexAttribute* normal =
        m_normalGeneration ? &m_format.getAttribute(quarn::graphics::VertexAttribute::NORMAL.getIdentifier()) : nullptr;
    const std::size_t normalAttribute = normal ? normal->getIndex() : m_sources.size();
    checkCornerIndices(normalAttribute);

    std::uint64_t triangleCount = 0;
    for (SubMeshFaces& subMesh : m_subMeshes) {
        subMesh.triangles.clear();
        subMesh.triangleNormals.clear();
        // A big mesh's triangles would be copied several times over if the
        // list grew step by step: room for every fan triangle.
        std::size_t fanTriangles = 0;
        for (const BuiltFace& face : subMesh.faces)
            fanTriangles += face.count >= 3 ? face.count - 2 : 0;
        subMesh.triangles.reserve(fanTriangles);
        if (normal)
            subMesh.triangleNormals.reserve(fanTriangles * 3);
        subMesh.generatedNormals.clear();
        // Faces that fail validation go (the others keep their order); each
        // face left is cut from the positions its validation gathered.
        std::vector<FanTriangle>& fan = m_scratchFan;
        std::size_t kept = 0;
        for (std::size_t f = 0; f < subMesh.faces.size(); ++f) {
            BuiltFace face = subMesh.faces[f];
            if (!validate(face))
                continue;
            fan.clear();
            triangulate(face, 0.0, fan, true);
            subMesh.faces[kept] = face;
            for (const FanTriangle& cut : fan) {
                subMesh.triangles.push_back(BuiltTriangle{std::uint32_t(kept), cut.m_k});
                if (normal)
                    subMesh.triangleNormals.insert(subMesh.triangleNormals.end(),
                                                   {cut.m_normal.x, cut.m_normal.y, cut.m_normal.z});
            }
            ++kept;
        }
        subMesh.faces.resize(kept);
        triangleCount += subMesh.triangles.size();
    }
    const std::uint64_t vertexCount = triangleCount * 3;
    if (vertexCount > std::numeric_limits<std::uint32_t>::max())
        throw quarn::core::Exception("Too many vertices for one mesh: " + std::to_string(vertexCount), QUARN_FILE,
                                     __LINE__, APPLY_FUNCTION);

    visual.clearSubMeshes();
    visual.dropGeometryCaches();
    quarn::graphics::VertexBuffer* vertices =
        visual.getOrCreateVertexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    if (!vertices)
        return;
    vertices->setSizeInBytes(0);
    vertices->setFormat(m_format);
    vertices->setCount(std::uint32_t(vertexCount));

    // Generated normals live in a table of the builder's own, after the
    // caller's normals, which it never writes to.
    std::vector<float> normals;
    std::unique_ptr<SourceSwap> swap;
    if (normal) {
        AttributeSource& source = m_sources[normalAttribute];
        const std::uint32_t given = source.hasValues() ? source.count : 0;
        normals.assign((std::size_t(given) + vertexCount) * 3, 0.0f);
        for (std::uint32_t i = 0; i < given; ++i)
            std::memcpy(&normals[std::size_t(i) * 3], source.value(i), std::min<std::uint32_t>(source.components, 3) * 4u);
        AttributeSource table = source;
        table.values = normals.data();
        table.count = std::uint32_t(given + vertexCount);
        table.components = 3;
        table.stride = 12;
        swap = std::make_unique<SourceSwap>(source, table);
        std::uint32_t next = given;
        for (SubMeshFaces& subMesh : m_subMeshes)
            generateNormals(subMesh, normals, next);
        m_sources[normalAttribute].count = next;
    }

    const std::uint32_t stride = m_format.getStride();
    const std::uint32_t indexSize = indexSizeForVertexCount(vertexCount);
    // What each attribute copies, looked up once rather than per corner.
    std::vector<FloatCopy> floatCopies(m_sources.size());
    for (std::size_t a = 0; a < m_sources.size(); ++a) {
        const VertexAttribute& attribute = m_format.getAttributeAt(std::uint32_t(a));
        const AttributeSource& source = m_sources[a];
        if (source.hasValues() && attribute.getType() == VertexAttribute::TYPE_FLOAT)
            floatCopies[a] = {&source, attribute.getOffset(),
                              std::min<std::uint32_t>(source.components, attribute.getSize()) * 4u};
    }
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* out = lock.data();
    std::uint32_t written = 0;
    for (SubMeshFaces& subMesh : m_subMeshes) {
        quarn::objects::SubMesh* target =
            visual.createSubMesh(subMesh.key, quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
        const std::uint32_t first = written;
        const bool generated = !subMesh.generatedNormals.empty();
        for (std::size_t t = 0; t < subMesh.triangles.size(); ++t) {
            const BuiltTriangle& triangle = subMesh.triangles[t];
            const std::size_t firstCorner = subMesh.faces[triangle.face].first;
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t* corner = m_cornerIndices.data() + (firstCorner + triangle.corner(c)) * m_cornerWidth;
                const std::int32_t generatedNormal = generated ? subMesh.generatedNormals[3 * t + std::size_t(c)] : -1;
                std::uint8_t* vertex = out + std::size_t(written) * stride;
                for (std::size_t a = 0; a < m_sources.size(); ++a) {
                    const FloatCopy& copy = floatCopies[a];
                    const std::uint32_t index = a == normalAttribute && generatedNormal >= 0
                                                    ? std::uint32_t(generatedNormal)
                                                    : corner[a];
                    if (copy.source && index < copy.source->count) {
                        copyFloats(vertex + copy.offset, copy.source->value(index), copy.bytes);
                        continue;
                    }
                    const VertexAttribute& attribute = m_format.getAttributeAt(std::uint32_t(a));
                    copyVertexAttribute(index, m_sources[a], attribute, vertex + attribute.getOffset());
                }
                ++written;
            }
        }
        IndexBuffer* indices = target->getIndexBuffer();
        if (!indices)
            continue;
        indices->setPrimitiveType(IndexBuffer::TRIANGLE_LIST);
        indices->setSizeInBytes(0);
        indices->setElementSize(indexSize);
        indices->setCount(written - first);
        quarn::graphics::DisplayBufferLock indexLock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        writeCounting(indexLock.data(), indexSize, first, written);
    }
}

MeshBuilder::MeshBuilder() : m_impl(new Impl) {}

MeshBuilder::MeshBuilder(const MeshBuilder& other) : MeshModifier(other), m_impl(other.m_impl) {}

MeshBuilder::~MeshBuilder() = default;

void MeshBuilder::addVertexAttribute(const float* values, std::uint32_t count, quarn::core::Identifier identifier,
                                     std::uint32_t components, std::uint32_t stride)
{
    const bool colour = quarn::graphics::vertexAttributeKind(identifier) == 3;
    if (!colour && (components == 0 || components > 255))
        QUARN_THROW(quarn::core::Exception,
                    "Vertex attribute " + identifier.decode() + " with " + std::to_string(components) + " components");
    const VertexAttribute attribute = colour ? VertexAttribute(identifier, 4, VertexAttribute::TYPE_UNSIGNED_BYTE)
                                             : VertexAttribute(identifier, std::uint8_t(components), VertexAttribute::TYPE_FLOAT);
    m_impl->m_format.addAttribute(attribute);
    AttributeSource& source = m_impl->m_sources.emplace_back();
    source.values = values;
    source.count = count;
    source.components = components;
    source.stride = stride;
    source.identifier = identifier;
    m_impl->widenCorners(m_impl->m_sources.size());
}

void MeshBuilder::addPolygon(std::uint32_t vertexCount, Material* key)
{
    QUARN_ASSERT(vertexCount >= 3);
    // Polygons mostly follow others of the same key: that needs no look-up.
    std::int64_t current = m_impl->m_currentSubMesh;
    if (current < 0 || m_impl->m_subMeshes[std::size_t(current)].key != key) {
        auto [entry, added] = m_impl->m_keyIndex.try_emplace(key, m_impl->m_subMeshes.size());
        if (added) {
            SubMeshFaces& made = m_impl->m_subMeshes.emplace_back(SubMeshFaces{key, {}, {}, {}, {}});
            if (!t_spareGone) {
                takeSpare(made.faces, t_spare.faces);
                takeSpare(made.triangles, t_spare.triangles);
            }
        }
        current = std::int64_t(entry->second);
    }
    SubMeshFaces& subMesh = m_impl->m_subMeshes[std::size_t(current)];
    subMesh.faces.push_back(BuiltFace{m_impl->m_cornerHard.size(), 0});
    m_impl->m_currentSubMesh = current;
}

void MeshBuilder::addVertex(bool hard, const std::uint32_t* indices, std::uint32_t count)
{
    if (m_impl->m_currentSubMesh < 0)
        return;
    if (!indices)
        count = 0;
    Impl& impl = *m_impl;
    const std::vector<AttributeSource>& sources = impl.m_sources;
    BuiltFace& face = impl.m_subMeshes[std::size_t(impl.m_currentSubMesh)].faces.back();
    // The current face is mostly the last one added, its corners ending the
    // store; otherwise (a face added to after apply dropped the faces that
    // followed it) its corners move to the end first.
    if (face.first + face.count != impl.m_cornerHard.size()) {
        const std::size_t moved = impl.m_cornerHard.size();
        for (std::size_t i = 0; i < face.count; ++i) {
            impl.m_cornerHard.push_back(impl.m_cornerHard[face.first + i]);
            for (std::size_t a = 0; a < impl.m_cornerWidth; ++a)
                impl.m_cornerIndices.push_back(impl.m_cornerIndices[(face.first + i) * impl.m_cornerWidth + a]);
        }
        face.first = moved;
    }
    ++face.count;
    std::vector<std::uint32_t>& store = impl.m_cornerIndices;
    const std::size_t width = sources.size();
    if (count < width) {
        std::uint32_t given = 0;
        for (std::size_t a = 0; a < width; ++a)
            store.push_back(given < count && sources[a].hasValues() ? indices[given++] : 0);
    } else if (width == 2) {
        store.insert(store.end(), {indices[0], indices[1]});
    } else {
        store.insert(store.end(), indices, indices + width);
    }
    // Last: a byte store could alias everything read above.
    impl.m_cornerHard.push_back(hard ? 1 : 0);
}

void MeshBuilder::apply(quarn::objects::Visual& visual) { m_impl->apply(visual); }

bool MeshBuilder::validateMesh() const { return m_impl->validateMesh(); }

std::uint32_t MeshBuilder::getNormalGeneration() const { return m_impl->m_normalGeneration; }

void MeshBuilder::setNormalGeneration(std::uint32_t flags) { m_impl->m_normalGeneration = flags; }

double MeshBuilder::getMinimumFaceArea() const { return m_impl->m_minimumFaceArea; }

void MeshBuilder::setMinimumFaceArea(double area) { m_impl->m_minimumFaceArea = area; }

} // namespace quarn::visuals
