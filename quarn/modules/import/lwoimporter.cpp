/*
 * Turns the chunks of a LightWave object into vertex data, shaders and triangle lists.
 * importStream resets the members, then parse() drives handleChunk, which loads a body into
 * m_chunk and lets the reader method for that id decode it. Those methods fill the members and the
 * vertex buffer; buildSubMeshes makes the triangles only after the whole file is read. Some chunks
 * depend on earlier ones: texture maps on the points, polygon tags on the polygons, surfaces on
 * the tag list and the clips. A foreign form type ends in false, while broken content leaves as an
 * exception.
 */
#include "quarn/modules/import/lwoimporter.h"

#include <algorithm>
#include <cstring>

#include "quarn/core/logger.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/modules/import/chunkreader.h"

namespace quarn::import {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::VertexFormat;
using quarn::io::IFFParser;

namespace {

// Position, normal and one set of texture coordinates. readPoints fills the positions,
// readVertexMap the coordinates, and the normals wait for calculateNormals at the end of the
// import.
constexpr std::uint32_t VERTEX_FORMAT = VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL |
                                        (1u << VertexFormat::VF_TEXTURE_COUNT_SHIFT);
// Chunk bodies are read in slices of this size, so that a size field that
// lies costs no more memory than the bytes really there.
constexpr std::size_t READ_SLICE = std::size_t(1) << 20;

[[noreturn]] void malformed(const std::string& message)
{
    throw quarn::io::ContentException(message, QUARN_SOURCE_POSITION);
}

} // namespace

// Callers count up from 0 until they get null, so the indices must stay without gaps.
const char* LWOImporter::extension(unsigned index) const
{
    switch (index) {
    case 0:
        return "lwo";
    case 1:
        return "lw";
    default:
        return nullptr;
    }
}

std::string LWOImporter::getClipName(std::uint32_t index) const
{
    auto found = m_clips.find(index);
    return found != m_clips.end() ? found->second : std::string();
}

bool LWOImporter::importStream(std::istream& stream, quarn::objects::Mesh& mesh)
{
    // An importer can be used for several files, and the indices kept here mean something only
    // within one file. m_clips is cleared here and not at the end, because getClipName answers
    // from it after the import.
    m_formType = 0;
    m_mesh = &mesh;
    m_pointCount = 0;
    m_pointIndices.clear();
    m_polygons.clear();
    m_surfaces.clear();
    m_clips.clear();
    if (!parse(stream))
        return false;
    // Runs after the parse because a polygon may get its surface from a later PTAG chunk, and its
    // points may arrive after it. The normals come last, since they are computed from the faces
    // the sub-meshes hold.
    buildSubMeshes();
    mesh.calculateNormals();
    // clear() alone keeps the capacity, so the buffer would stay as large as the biggest chunk for
    // as long as the importer lives.
    m_chunk.clear();
    m_chunk.shrink_to_fit();
    return true;
}

bool LWOImporter::handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t parentId,
                              bool& descend)
{
    // A parent id of 0 marks the outermost form, whose type is remembered because POLS and SURF
    // bodies are laid out differently in the two generations. It must be known before any of them
    // is decoded.
    if (parentId == 0) {
        if (id != tag("LWOB") && id != tag("LWO2"))
            return false;
        m_formType = id;
        return true;
    }
    // The chunks below the form are decoded here as flat bodies. Their inner sub-chunks have
    // 16-bit sizes, unlike the 32-bit sizes of the outer chunks, so readSurface and readClip walk
    // them themselves.
    descend = false;
    static const std::uint32_t handled[] = {tag("PNTS"), tag("POLS"), tag("SRFS"), tag("TAGS"), tag("PTAG"),
                                            tag("VMAP"), tag("CLIP"), tag("SURF"), tag("BBOX")};
    // An id outside the list is accepted without its body being loaded, so unknown chunks do not
    // fail the import.
    if (std::find(std::begin(handled), std::end(handled), id) == std::end(handled))
        return true;
    readChunk(stream, size);
    // The reader points into m_chunk, so it is good only until the next readChunk call. It is
    // given the chunk's own size, which bounds what the decoding methods may take.
    ChunkReader reader(m_chunk.data(), size);
    if (id == tag("PNTS"))
        readPoints(reader);
    else if (id == tag("POLS"))
        readPolygons(reader);
    else if (id == tag("SRFS") || id == tag("TAGS"))
        readTags(reader);
    else if (id == tag("PTAG"))
        readPolygonTags(reader);
    else if (id == tag("VMAP"))
        readVertexMap(reader);
    else if (id == tag("CLIP"))
        readClip(reader);
    else if (id == tag("SURF"))
        readSurface(reader);
    return true;
}

void LWOImporter::readChunk(std::istream& stream, std::uint32_t size)
{
    m_chunk.clear();
    std::size_t done = 0;
    // A body of 2,500,000 bytes arrives as two slices of 1,048,576 and one of 402,848. The buffer
    // grows just before each read, and the first short slice throws, so a truncated file ends
    // here.
    while (done < size) {
        const std::size_t slice = std::min<std::size_t>(READ_SLICE, size - done);
        m_chunk.resize(done + slice);
        stream.read(reinterpret_cast<char*>(m_chunk.data() + done), std::streamsize(slice));
        if (stream.gcount() != std::streamsize(slice))
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        done += slice;
    }
}

void LWOImporter::readPoints(ChunkReader& reader)
{
    // A point is three 32-bit floats, 12 bytes. The division drops an incomplete point at the end:
    // 30 bytes make 2 points.
    m_pointCount = std::uint32_t(reader.size() / 12);
    quarn::graphics::VertexBuffer* vertices = m_mesh->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    vertices->setFormatFlags(VERTEX_FORMAT);
    vertices->setCount(m_pointCount);
    if (m_pointCount == 0)
        return;
    const VertexFormat& format = vertices->getFormat();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t position = format.getOffset(VertexFormat::SLOT_POSITION);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.data();
    // Zeroing gives the normals and texture coordinates a defined value. Points that no texture
    // map names keep the coordinates (0, 0).
    std::memset(data, 0, std::size_t(stride) * m_pointCount);
    for (std::uint32_t i = 0; i < m_pointCount; ++i) {
        float* point = reinterpret_cast<float*>(data + std::size_t(i) * stride + position);
        point[0] = reader.readFloat();
        point[1] = reader.readFloat();
        // LightWave's frame is left-handed.
        point[2] = -reader.readFloat();
    }
}

void LWOImporter::readPolygons(ChunkReader& reader)
{
    if (isLWO2()) {
        // A subdivision patch is drawn by its cage, a face like any other;
        // curves, bones and the like carry no faces to draw.
        const std::uint32_t type = reader.readTag();
        if (type != tag("FACE") && type != tag("PTCH"))
            return;
        while (!reader.atEnd()) {
            // The low ten bits hold the number of points and the upper six are flags, so 0x0404
            // means 4 points. Without the mask the loop would read far too many indices.
            const std::uint32_t count = reader.readU16() & 0x03FFu;
            if (count < 3)
                malformed("LightWave polygon with fewer than 3 points");
            Polygon polygon;
            polygon.first = std::uint32_t(m_pointIndices.size());
            polygon.count = count;
            // LWO2 stores these as VX indices of two or four bytes, so the size of a polygon
            // record is known only by reading it. LWOB below uses plain 16-bit indices.
            for (std::uint32_t i = 0; i < count; ++i)
                m_pointIndices.push_back(reader.readVX());
            m_polygons.push_back(polygon);
        }
        return;
    }
    while (!reader.atEnd()) {
        Polygon polygon;
        polygon.first = std::uint32_t(m_pointIndices.size());
        polygon.count = reader.readU16() & 0x03FFu;
        for (std::uint32_t i = 0; i < polygon.count; ++i)
            m_pointIndices.push_back(reader.readU16());
        const std::uint16_t surface = reader.readU16();
        // LWOB counts surfaces from 1 while m_surfaces counts from 0, so 5 becomes 4. A 0 is taken
        // as the first surface. LWO2 polygons keep -1 until a PTAG chunk names their surface.
        polygon.surface = surface > 0 ? surface - 1 : 0;
        m_polygons.push_back(polygon);
    }
}

void LWOImporter::readTags(ChunkReader& reader)
{
    while (!reader.atEnd()) {
        Surface surface;
        surface.name = reader.readString();
        // Each tag gets an entry and a shader, even if no SURF chunk describes it, because
        // polygons refer to surfaces by their place in this list. Leaving one out would shift the
        // ones behind it.
        surface.shader = new quarn::graphics::Shader;
        surface.shader->setName(surface.name);
        m_surfaces.push_back(surface);
    }
}

void LWOImporter::readPolygonTags(ChunkReader& reader)
{
    if (reader.readTag() != tag("SURF"))
        return;
    while (!reader.atEnd()) {
        const std::uint32_t polygon = reader.readVX();
        const std::uint16_t surface = reader.readU16();
        // The polygon number indexes the polygons read so far, so it is checked before use. The
        // surface number is stored unchecked; buildSubMeshes sorts out those beyond the list.
        if (polygon >= m_polygons.size())
            malformed("LightWave polygon tag names polygon " + std::to_string(polygon) + " of " +
                      std::to_string(m_polygons.size()));
        m_polygons[polygon].surface = surface;
    }
}

void LWOImporter::readVertexMap(ChunkReader& reader)
{
    const std::uint32_t type = reader.readTag();
    const std::uint16_t dimension = reader.readU16();
    // The map's name is not used, but it must be read to bring the reader to the first entry.
    reader.readString();
    if (type != tag("TXUV") || dimension != 2)
        return;
    quarn::graphics::VertexBuffer* vertices = m_mesh->getVertexBuffer();
    if (!vertices || m_pointCount == 0) {
        QUARN_LOG(LOG_WARNING) << "LightWave texture map before the points ignored" << std::endl;
        return;
    }
    const VertexFormat& format = vertices->getFormat();
    if (format.getTextureCoordinateCount() == 0)
        return;
    const std::uint32_t stride = format.getStride();
    const std::uint32_t offset = format.getOffset(VertexFormat::SLOT_TEXTURE_COORD0);
    // Read and write access, because only the two coordinates of the points named here change; the
    // positions already in the buffer have to survive.
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ_WRITE);
    std::uint8_t* data = lock.data();
    while (!reader.atEnd()) {
        const std::uint32_t point = reader.readVX();
        const float u = reader.readFloat();
        const float v = reader.readFloat();
        // Checked before the address is formed, since the number from the file decides where the
        // floats are written. If several maps name a point, the last one read wins.
        if (point >= m_pointCount)
            malformed("LightWave texture map names point " + std::to_string(point) + " of " +
                      std::to_string(m_pointCount));
        float* coordinates = reinterpret_cast<float*>(data + std::size_t(point) * stride + offset);
        coordinates[0] = u;
        coordinates[1] = v;
    }
}

void LWOImporter::readClip(ChunkReader& reader)
{
    const std::uint32_t index = reader.readU32();
    // A sub-chunk header takes 6 bytes, a 4-byte tag and a 2-byte size. Fewer bytes than that at
    // the end are ignored.
    while (reader.size() - reader.position() >= 6) {
        const std::uint32_t id = reader.readTag();
        const std::uint16_t size = reader.readU16();
        // Sub-chunk bodies are padded to an even length: a size of 5 occupies 6 bytes. The size
        // field does not count the pad byte.
        const std::size_t end = reader.position() + size + (size & 1);
        if (id == tag("STIL")) {
            std::string name = reader.readString();
            // Directories are dropped, so "Images/wood.tga" is kept as "wood.tga". A name without
            // a slash stays whole.
            const std::size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                name.erase(0, slash + 1);
            m_clips[index] = name;
        }
        reader.seek(end);
    }
}

void LWOImporter::readSurface(ChunkReader& reader)
{
    const std::string name = reader.readString();
    // Surfaces are matched by name, and the first of equal names takes the settings. The tag list
    // must have been read by now, or the lookup fails and the import throws.
    auto found = std::find_if(m_surfaces.begin(), m_surfaces.end(),
                              [&](const Surface& surface) { return surface.name == name; });
    if (found == m_surfaces.end())
        malformed("LightWave surface '" + name + "' is not among the tags");
    if (isLWO2())
        reader.readString(); // the source surface
    // These values stand for whatever sub-chunks the surface lacks.
    float colour[3] = {0.8f, 0.8f, 0.8f};
    float diffuse = 1.0f;
    float specular = 0.0f;
    while (reader.size() - reader.position() >= 6) {
        const std::uint32_t id = reader.readTag();
        const std::uint16_t size = reader.readU16();
        const std::size_t end = reader.position() + size + (size & 1);
        if (!isLWO2()) {
            if (id == tag("COLR")) {
                // LWOB colours are bytes, so 255 gives 1.0. Its DIFF and SPEC are fixed-point
                // numbers with 256 as 1.0, so 128 gives 0.5.
                for (float& channel : colour)
                    channel = reader.readU8() / 255.0f;
            } else if (id == tag("DIFF")) {
                diffuse = reader.readU16() / 256.0f;
            } else if (id == tag("SPEC")) {
                specular = reader.readU16() / 256.0f;
            }
        } else if (id == tag("COLR")) {
            for (float& channel : colour)
                channel = reader.readFloat();
            // In LWO2 an envelope index follows the value. It is read past and not applied, so an
            // animated setting keeps its base value.
            reader.readVX();
        } else if (id == tag("DIFF")) {
            diffuse = reader.readFloat();
            reader.readVX();
        } else if (id == tag("SPEC")) {
            specular = reader.readFloat();
            reader.readVX();
        } else if (id == tag("BLOK")) {
            // The block has sub-chunks of its own, and its stated end is cut to the chunk's size
            // so that the nested walk stays inside.
            readImageBlock(reader, std::min(end, reader.size()), *found);
        }
        // Moves by the stated size and not by what was read, which skips unknown sub-chunks,
        // unread rest bytes and padding alike.
        reader.seek(end);
    }
    quarn::graphics::Shader& shader = *found->shader;
    quarn::graphics::MaterialState* material = shader.getOrCreateMaterialState();
    // Colour and strength are multiplied after the loop because their sub-chunks may come in any
    // order. A colour of 0.8 with a diffuse of 0.5 gives 0.4.
    material->setDiffuse(
        quarn::graphics::Color(colour[0] * diffuse, colour[1] * diffuse, colour[2] * diffuse, 1.0f));
    material->setSpecular(
        quarn::graphics::Color(colour[0] * specular, colour[1] * specular, colour[2] * specular, 1.0f));
    if (isLWO2())
        shader.getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
}

void LWOImporter::readImageBlock(ChunkReader& reader, std::size_t end, Surface& surface)
{
    // The first sub-chunk tells the kind of block. Only image maps are read; for other kinds the
    // caller's seek moves past the block.
    if (end - reader.position() < 6 || reader.readTag() != tag("IMAP"))
        return;
    const std::uint16_t headerSize = reader.readU16();
    // Skips the body of the block header, padding included, to reach the attributes that follow
    // it.
    reader.seek(reader.position() + headerSize + (headerSize & 1));
    // Written as a sum because next may lie beyond end; a subtraction of unsigned values would
    // then wrap to a huge number and keep the loop going.
    while (end >= reader.position() + 6) {
        const std::uint32_t id = reader.readTag();
        const std::uint16_t size = reader.readU16();
        const std::size_t next = reader.position() + size + (size & 1);
        if (id == tag("IMAG")) {
            const std::uint32_t clip = reader.readVX();
            auto found = m_clips.find(clip);
            // Only the last part of a clip's path is kept, so a name can
            // climb no further than "..", which names no image.
            const bool named = found != m_clips.end() && !found->second.empty() && found->second != "." &&
                               found->second != "..";
            // Clip 0 stands for no image. Clips are looked up at once, so a CLIP chunk has to come
            // before the surface that uses it.
            if (clip != 0 && named) {
                auto texture = quarn::graphics::Texture::loadFromFileWithFlags(found->second, 0);
                quarn::graphics::TextureState* state = surface.shader->getOrCreateTextureState();
                state->setTexture(0, texture);
            }
        }
        reader.seek(next);
    }
}

void LWOImporter::buildSubMeshes()
{
    // Polygons bucketed by surface in file order; the last bucket holds those
    // that name no surface.
    const std::size_t surfaceCount = m_surfaces.size();
    std::vector<std::vector<std::uint32_t>> buckets(surfaceCount + 1);
    for (std::uint32_t i = 0; i < m_polygons.size(); ++i) {
        const Polygon& polygon = m_polygons[i];
        // Checked here and not in readPolygons, since only now is the point count final. After
        // this, addSubMesh can copy the indices without looking.
        for (std::uint32_t k = 0; k < polygon.count; ++k)
            if (m_pointIndices[polygon.first + k] >= m_pointCount)
                malformed("LightWave polygon names point " + std::to_string(m_pointIndices[polygon.first + k]) +
                          " of " + std::to_string(m_pointCount));
        // With 2 surfaces, numbers 0 and 1 choose their own buckets, while -1 or 5 goes to bucket
        // 2, the last.
        const std::size_t bucket =
            polygon.surface >= 0 && std::size_t(polygon.surface) < surfaceCount ? polygon.surface : surfaceCount;
        buckets[bucket].push_back(i);
    }
    for (std::size_t s = 0; s < surfaceCount; ++s)
        addSubMesh(*m_surfaces[s].shader, buckets[s]);
    // Holds a reference during the call, so the shader is released again if the bucket turns out
    // to have no triangles.
    const quarn::core::RefPtr<quarn::graphics::Shader> untagged(new quarn::graphics::Shader);
    addSubMesh(*untagged, buckets[surfaceCount]);
}

// Surfaces that no polygon uses get no sub-mesh: there is nothing to draw.
void LWOImporter::addSubMesh(quarn::graphics::Shader& shader, const std::vector<std::uint32_t>& polygons)
{
    // A fan over n points has n - 2 triangles, and polygons of fewer than 3 points have none. A
    // triangle, a quad and a two-point polygon give 1 + 2 + 0 = 3 triangles, or 9 indices.
    std::size_t triangles = 0;
    for (std::uint32_t i : polygons)
        triangles += m_polygons[i].count >= 3 ? m_polygons[i].count - 2 : 0;
    if (triangles == 0)
        return;
    quarn::objects::SubMesh* subMesh = m_mesh->createSubMesh(&shader, DisplayBuffer::USAGE_STATIC_DRAW);
    quarn::graphics::IndexBuffer* indices = subMesh->getOrCreateIndexBuffer();
    indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    // Takes the largest index that can occur, one less than the point count. The element size is
    // read back below, as it decides how put() writes.
    indices->fitIndexSize(m_pointCount > 0 ? m_pointCount - 1 : 0);
    indices->setCount(std::uint32_t(triangles * 3));
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.data();
    const std::uint32_t size = indices->getElementSize();
    std::uint32_t position = 0;
    auto put = [&](std::uint32_t value) {
        if (size == 2) {
            const std::uint16_t small = std::uint16_t(value);
            std::memcpy(data + std::size_t(position) * 2, &small, 2);
        } else {
            std::memcpy(data + std::size_t(position) * 4, &value, 4);
        }
        ++position;
    };
    // Must write exactly as many indices as were counted above. The fan runs against the file's
    // point order: a quad 0 1 2 3 becomes (2, 1, 0) and (3, 2, 0). Changing the order would turn
    // the faces over.
    for (std::uint32_t i : polygons) {
        const std::uint32_t* points = &m_pointIndices[m_polygons[i].first];
        for (std::uint32_t k = 2; k < m_polygons[i].count; ++k) {
            put(points[k]);
            put(points[k - 1]);
            put(points[0]);
        }
    }
}

} // namespace quarn::import
