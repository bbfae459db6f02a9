/*
 * Reads a B3D stream, a tree of tagged and sized chunks, into scene nodes, meshes and shaders.
 * importStream checks the header, parseSubChunks hands the known top-level chunks to their
 * readers, and finishChunk then jumps to the chunk's end, so unknown or unread data is skipped.
 * Textures and brushes gather in member tables that later chunks address by index, so TEXS has to
 * come before the BRUS using it, and BRUS before the triangles. Z is mirrored in positions,
 * normals and rotations, and the winding is turned to match. Malformed content raises an
 * exception, and nodes added by then stay in the scene.
 */
#include "quarn/graphics/referencedtexture.h"
#include "quarn/modules/import/b3dimporter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/assets/assetname.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/alphateststate.h"
#include "quarn/graphics/colorcomponenttobyte.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/readymadestates.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/binaryio.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"

namespace quarn::import {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::TextureUnit;
using quarn::io::BinaryIOException;
using quarn::io::ContentException;
using quarn::math::Matrix;

namespace {

// Below this sine of the half angle readNODE does not divide by it and uses a fixed axis instead.
constexpr float FLOAT_EPSILON = 1.1920929e-7f;

// Built byte by byte, so neither the host's byte order nor the alignment of the pointer matters:
// 01 02 00 00 gives 513. Each byte is widened before the shift, as a byte of 128 or more shifted
// by 24 would not fit a signed int.
std::uint32_t littleEndian32(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

float littleEndianFloat(const std::uint8_t* bytes)
{
    const std::uint32_t bits = littleEndian32(bytes);
    float value;
    // Copies the bit pattern; a cast of the value would convert the number instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The file's texture placement: V runs downwards in the file, so the
// transform is framed by a flip of V on both sides.
Matrix textureMatrix(float x, float y, float scaleX, float scaleY, float rotation)
{
    Matrix matrix;
    matrix *= Matrix::translationMatrix(0.0f, 1.0f, 0.0f);
    matrix *= Matrix::scaleMatrix(1.0f, -1.0f, 1.0f);
    // Neutral steps are left out of the product. The order of placement, scale and rotation must
    // stay, since matrix products do not commute.
    if (x != 0.0f || y != 0.0f)
        matrix *= Matrix::translationMatrix(x, y, 0.0f);
    if (scaleX != 1.0f || scaleY != 1.0f)
        matrix *= Matrix::scaleMatrix(scaleX, scaleY, 1.0f);
    if (rotation != 0.0f) {
        Matrix turn;
        turn(0, 0) = std::cos(rotation);
        turn(1, 0) = -std::sin(rotation);
        turn(0, 1) = std::sin(rotation);
        turn(1, 1) = std::cos(rotation);
        matrix *= turn;
    }
    // The same pair that opened the product. Two flips cancel, so without any step in between the
    // result is the identity.
    matrix *= Matrix::translationMatrix(0.0f, 1.0f, 0.0f);
    matrix *= Matrix::scaleMatrix(1.0f, -1.0f, 1.0f);
    return matrix;
}

} // namespace

// The tag has no terminating zero, so exactly four bytes are compared and the name must have at
// least four characters.
bool B3DImporter::Chunk::is(const char* name) const { return std::memcmp(tag, name, 4) == 0; }

// A wrong tag, a zero size or a zero version answers false; damage found after that throws. The
// member pointers are set first because the reading helpers use them, and the tables are emptied
// so that indices cannot reach entries of an earlier import.
bool B3DImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    m_stream = &stream;
    m_scene = &scene;
    m_textures.clear();
    m_brushes.clear();

    char tag[4];
    if (!stream.read(tag, 4) || std::memcmp(tag, "BB3D", 4) != 0)
        return false;
    // The position of the size field, just behind the tag; the size counts from the end of that
    // field.
    const std::int64_t start = position();
    const std::uint32_t size = quarn::io::readValue<std::uint32_t>(stream);
    const std::uint32_t version = quarn::io::readValue<std::uint32_t>(stream);
    if (size == 0 || version == 0)
        return false;

    // Every size is checked against the bytes really there, so a lying
    // header cannot make the reader reserve memory for data that is missing.
    stream.seekg(0, std::ios::end);
    const std::int64_t streamEnd = position();
    // Back to the first chunk: four bytes of size and four of version follow the start.
    stream.seekg(start + 8);
    // The size includes the version, hence at least 4. In a stream of 100 bytes with the tag at 0,
    // start is 4 and the size may be at most 92.
    if (size < 4 || size > 0x7fffffff || start + 4 + std::int64_t(size) > streamEnd)
        QUARN_THROW(ContentException, "B3D: file size exceeds the file!");
    parseSubChunks(std::int64_t(size) - 4);
    return true;
}

// A failed stream reports -1, which would pass as lying before every chunk end and keep the loops
// going, so it throws instead.
std::int64_t B3DImporter::position()
{
    const std::streamoff offset = m_stream->tellg();
    if (offset < 0)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    return offset;
}

std::int32_t B3DImporter::readInt() { return std::int32_t(quarn::io::readValue<std::uint32_t>(*m_stream)); }

float B3DImporter::readFloat()
{
    const std::uint32_t bits = quarn::io::readValue<std::uint32_t>(*m_stream);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Takes bytes up to a terminating zero, which is consumed but not returned: the four bytes of
// "box" and its zero give "box". Reaching the end without a zero throws, so a name cannot run into
// the next chunk.
std::string B3DImporter::readString(std::int64_t end)
{
    std::string text;
    std::streambuf* buffer = m_stream->rdbuf();
    for (std::int64_t at = position(); at < end; ++at) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof())
            throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
        if (c == 0)
            return text;
        text.push_back(char(c));
    }
    QUARN_THROW(ContentException, "Unexpected file content");
}

// The size excludes the eight bytes of tag and size, so start is the first byte of content. A
// header squeezed into the last bytes of the parent is refused too, because its end then lies past
// the parent's.
B3DImporter::Chunk B3DImporter::readChunk(std::int64_t parentEnd)
{
    Chunk chunk;
    if (!m_stream->read(chunk.tag, 4))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    const std::int32_t size = readInt();
    chunk.start = position();
    // A negative size would step backwards and a chunk past its parent would
    // read the parent's neighbours: both are refused before anything is read.
    if (size < 0)
        QUARN_THROW(ContentException, "B3D: negative chunk size!");
    chunk.end = chunk.start + size;
    if (chunk.end > parentEnd)
        QUARN_THROW(ContentException, "B3D: chunk exceeds its parent!");
    return chunk;
}

// Run after every chunk, known or not. It seeks forward over what the reader left and refuses a
// reader that went too far, so the next header is read from the right place.
void B3DImporter::finishChunk(const Chunk& chunk)
{
    if (position() > chunk.end)
        QUARN_THROW(BinaryIOException, "B3D importer read beyond end of chunk");
    if (!m_stream->seekg(chunk.end))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

// The length counts from the current position, which must be at a chunk header.
void B3DImporter::parseSubChunks(std::int64_t length)
{
    const std::int64_t end = position() + length;
    while (*m_stream && position() < end) {
        const Chunk chunk = readChunk(end);
        if (chunk.is("NODE"))
            readNODE(chunk, *m_scene, 0);
        else if (chunk.is("BRUS"))
            readBRUS(chunk);
        else if (chunk.is("TEXS"))
            readTEXS(chunk);
        finishChunk(chunk);
    }
}

// The chunk has no entry count; entries follow each other until its end, and each one's place in
// the table is the index brushes refer to.
void B3DImporter::readTEXS(const Chunk& chunk)
{
    while (*m_stream && position() < chunk.end) {
        const std::string name = readString(chunk.end);
        TextureEntry entry;
        entry.unit.setTexture(quarn::graphics::loadReferencedTexture(name));
        entry.flags = std::uint32_t(readInt());
        entry.blend = readInt();
        const float x = readFloat();
        const float y = readFloat();
        const float scaleX = readFloat();
        const float scaleY = readFloat();
        const float rotation = readFloat();
        // The fixed-size fields are read without a check of their own, so an entry cut off by the
        // chunk's end is caught here before it is stored.
        if (position() > chunk.end)
            QUARN_THROW(ContentException, "Unexpected file content");

        // U contributes 1 or 2 and V contributes 4 or 8, so the sum keeps both choices apart:
        // flags 16 give 2 + 4 = 6, flags 48 give 2 + 8 = 10.
        const int wrapU = (entry.flags & 16) ? 2 : 1;
        const int wrapV = (entry.flags & 32) ? 8 : 4;
        entry.unit.setWrap(TextureUnit::Wrap(wrapU + wrapV));
        // Other blend values leave the unit's mode as it was.
        if (entry.blend == 1)
            entry.unit.setMode(TextureUnit::MODE_REPLACE);
        else if (entry.blend == 2)
            entry.unit.setMode(TextureUnit::MODE_MODULATE);
        else if (entry.blend == 3)
            entry.unit.setMode(TextureUnit::MODE_ADD);
        if (x != 0.0f || y != 0.0f || scaleX != 1.0f || scaleY != 1.0f || rotation != 0.0f)
            entry.unit.setMatrix(textureMatrix(x, y, scaleX, scaleY, rotation));
        m_textures.push_back(entry);
    }
}

void B3DImporter::readBRUS(const Chunk& chunk)
{
    // Read once per chunk and valid for each brush in it: every brush ends with this many texture
    // indices, used or not.
    const std::int32_t slots = readInt();
    if (slots < 0)
        QUARN_THROW(ContentException, "Unexpected file content");
    while (*m_stream && position() < chunk.end) {
        // Each slot takes four bytes of every brush, so what is left of the
        // chunk bounds it; a table without brushes may name any count.
        if (std::int64_t(slots) * 4 > chunk.end - position())
            QUARN_THROW(ContentException, "Unexpected file content");
        quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
        // The position in this table is the brush index that TRIS chunks name.
        m_brushes.push_back(shader);
        shader->setName(readString(chunk.end));
        float rgba[4];
        for (float& c : rgba)
            c = readFloat();
        const quarn::graphics::Color color(rgba);
        const float shininess = readFloat();
        quarn::graphics::MaterialState* material = shader->getOrCreateMaterialState();
        material->setDiffuse(color);
        material->setShininess(shininess);
        readInt(); // blend: the texture units carry their own modes
        const std::int32_t fx = readInt();
        // Bit 1 makes the ambient colour white; otherwise it follows the diffuse colour.
        material->setAmbient((fx & 1) ? quarn::graphics::Color::WHITE : color);
        if (fx & 4)
            shader->setRenderStateSlot(quarn::graphics::createFlatShadeState(), quarn::graphics::RenderState::ID_SHADE);
        if (fx & 16)
            shader->setRenderStateSlot(quarn::graphics::createCullState(quarn::graphics::CullState::CULL_NONE),
                                       quarn::graphics::RenderState::ID_CULL);
        if (slots != 0) {
            quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
            for (std::int32_t i = 0; i < slots; ++i) {
                const std::int32_t id = readInt();
                // A negative index marks an empty slot. The loop still counts it, so with -1 and 3
                // texture 3 lands in unit 1, not 0.
                if (id < 0)
                    continue;
                // With an empty texture table every index from 0 up is refused, which also catches
                // a BRUS chunk placed before its TEXS chunk.
                if (std::size_t(id) >= m_textures.size())
                    QUARN_THROW(BinaryIOException, "B3D: invalid texture index!");
                const TextureEntry& entry = m_textures[std::size_t(id)];
                textures->setUnit(std::uint32_t(i), entry.unit);
                // One texture with the flag is enough for the whole brush, as later textures do
                // not take the states away. Bit 2 wins over bit 4 and sets blending as well as the
                // cutout; bit 4 alone sets the cutout.
                if (entry.flags & 2) {
                    shader->setRenderStateSlot(quarn::graphics::createTransparentBlendState(),
                                               quarn::graphics::RenderState::ID_ALPHA_BLEND);
                    shader->setRenderStateSlot(quarn::graphics::createAlphaCutoutState(),
                                               quarn::graphics::RenderState::ID_ALPHA_TEST);
                } else if (entry.flags & 4) {
                    shader->setRenderStateSlot(quarn::graphics::createAlphaCutoutState(),
                                               quarn::graphics::RenderState::ID_ALPHA_TEST);
                }
            }
        }
        // Asked after the texture loop because that may have added the blending state. A
        // transparent brush writes no depth, so it does not hide what is drawn behind it later.
        if (shader->isTransparent())
            shader->getOrCreateDepthBufferState()->setWritable(false);
        if (position() > chunk.end)
            QUARN_THROW(ContentException, "Unexpected file content");
    }
}

void B3DImporter::readNODE(const Chunk& chunk, quarn::objects::Node& parent, int depth)
{
    // Nodes recurse once per level, so the limit keeps a deeply nested file from using up the
    // stack. Top-level nodes have depth 0.
    if (depth >= MAX_NODE_DEPTH)
        QUARN_THROW(ContentException, "B3D: nodes nested too deeply!");
    quarn::core::RefPtr<quarn::objects::Node> node = new quarn::objects::Node;
    node->setName(readString(chunk.end));
    // Separate declarators are evaluated from left to right; as arguments of one call the reads
    // could happen in any order and mix up the components.
    const float px = readFloat(), py = readFloat(), pz = readFloat();
    node->setTranslationXYZ(px, py, -pz);
    const float sx = readFloat(), sy = readFloat(), sz = readFloat();
    node->setScaleXYZ(sx, sy, sz);

    // The rotation goes through axis and angle so that an unnormalised
    // quaternion still gives a rotation; the axis is mirrored in Z.
    const float w = readFloat(), x = readFloat(), y = readFloat(), z = readFloat();
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    // Written as a negation so that NaN, which fails every comparison, ends up here as well.
    if (!(n > 0.0f) || !std::isfinite(n)) {
        // No direction to turn to: no rotation rather than NaN.
        node->setRotationXYZW(0.0f, 0.0f, 0.0f, 1.0f);
    } else {
        // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
        // Example: w = 2, z = 2 gives n = 2.83 and a half angle of 45 degrees; the axis (0, 0, 1)
        // is mirrored to (0, 0, -1), and the result is (0, 0, -0.707, 0.707).
        const float half = std::acos(std::clamp(w / n, -1.0f, 1.0f));
        const float s = std::sin(half);
        float ax = 1.0f, ay = 0.0f, az = 0.0f;
        // Next to no turn leaves no usable axis; the preset x axis stays and, scaled by the tiny
        // sine, has practically no effect.
        if (s > FLOAT_EPSILON) {
            ax = x / (n * s);
            ay = y / (n * s);
            az = z / (n * s);
        }
        az = -az;
        const float length = std::sqrt(ax * ax + ay * ay + az * az);
        // The negated test also sends a NaN length to the identity rotation.
        if (!(length >= 1e-5f))
            node->setRotationXYZW(0.0f, 0.0f, 0.0f, 1.0f);
        else
            node->setRotationXYZW(ax * s / length, ay * s / length, az * s / length, std::cos(half));
    }
    // Attached before its sub-chunks are read; from here on the parent holds the node, even if a
    // child throws.
    parent.addChild(node.get());

    while (*m_stream && position() < chunk.end) {
        const Chunk sub = readChunk(chunk.end);
        if (sub.is("NODE"))
            readNODE(sub, *node, depth + 1);
        else if (sub.is("MESH"))
            readMESH(sub, *node);
        finishChunk(sub);
    }
}

// Within the chunk, VRTS has to come before TRIS: triangles are checked against the vertices
// present, and readVRTS refuses to run once a sub-mesh exists.
void B3DImporter::readMESH(const Chunk& chunk, quarn::objects::Node& node)
{
    quarn::core::RefPtr<quarn::objects::Mesh> mesh = new quarn::objects::Mesh;
    node.setVisual(mesh.get());
    readInt(); // brush of the whole mesh: every triangle chunk names its own
    while (*m_stream && position() < chunk.end) {
        const Chunk sub = readChunk(chunk.end);
        if (sub.is("VRTS"))
            readVRTS(sub, *mesh);
        else if (sub.is("TRIS"))
            readTRIS(sub, *mesh);
        finishChunk(sub);
    }
}

void B3DImporter::readVRTS(const Chunk& chunk, quarn::objects::Mesh& mesh)
{
    namespace ids = quarn::graphics::vertexattributeids;
    using quarn::graphics::VertexAttribute;
    using quarn::graphics::VertexFormat;

    // New vertices under triangles already read could leave their indices
    // pointing past the vertices.
    if (!mesh.getSubMeshes().empty())
        QUARN_THROW(BinaryIOException, "B3D: VRTS chunk after TRIS chunk!");
    const std::uint32_t flags = std::uint32_t(readInt());
    const std::uint32_t sets = std::uint32_t(readInt());
    const std::uint32_t setSize = std::uint32_t(readInt());
    // Both limits keep the stride arithmetic small: at most 8 sets of 4 floats, 128 bytes per
    // vertex.
    if (sets > 8)
        QUARN_THROW(BinaryIOException, "Max. 8 texture coordinates allowed in B3D!");
    if (setSize > 4)
        QUARN_THROW(BinaryIOException, "Max. 4 texture coordinate components allowed in B3D!");
    if (position() > chunk.end)
        QUARN_THROW(BinaryIOException, "B3D importer read beyond end of chunk");

    const bool normals = (flags & 1) != 0;
    const bool colors = (flags & 2) != 0;
    VertexFormat format(VertexFormat::VF_POSITION | (normals ? VertexFormat::VF_NORMAL : 0u) |
                        (colors ? VertexFormat::VF_COLOR : 0u));
    // Sets without components add no attribute and count as zero bytes in the stride below.
    if (setSize > 0)
        for (std::uint32_t set = 0; set < sets; ++set) {
            format.addAttribute(VertexAttribute(VertexFormat::textureCoordinateAttribute(int(set)),
                                                std::uint8_t(setSize), VertexAttribute::TYPE_FLOAT));
            format.update();
        }

    // The file stores a colour as four floats; the engine keeps four bytes.
    const std::uint32_t fileStride = 12 + (normals ? 12 : 0) + (colors ? 16 : 0) + sets * setSize * 4;
    const std::int64_t length = chunk.end - position();
    if (length <= 0)
        QUARN_THROW(BinaryIOException, "B3D: empty VRTS chunk!");
    // A remainder means the flags and sets do not describe the data, so the vertices could not be
    // told apart.
    if (length % fileStride != 0)
        QUARN_THROW(BinaryIOException, "B3D: invalid attributes in VRTS chunk!");
    const std::uint32_t count = std::uint32_t(length / fileStride);

    // The length is bounded by the chunk, which is bounded by the file.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(length));
    if (!m_stream->read(reinterpret_cast<char*>(data.data()), std::streamsize(length)))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);

    quarn::graphics::VertexBuffer* vertices = mesh.getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    // Emptied before the format changes and then sized anew, so a second VRTS chunk ahead of the
    // triangles replaces the first one's vertices.
    vertices->setSizeInBytes(0);
    vertices->setFormat(format);
    vertices->setCount(count);
    quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* out = lock.data();
    const std::uint32_t stride = format.getStride();
    const std::uint32_t coordinates = sets * setSize;
    for (std::uint32_t v = 0; v < count; ++v) {
        // The offset is computed in size_t, since vertex number times stride could exceed 32 bits.
        const std::uint8_t* in = data.data() + std::size_t(v) * fileStride;
        float* target = reinterpret_cast<float*>(out + std::size_t(v) * stride);
        target[0] = littleEndianFloat(in);
        target[1] = littleEndianFloat(in + 4);
        target[2] = -littleEndianFloat(in + 8);
        in += 12;
        target += 3;
        if (normals) {
            target[0] = littleEndianFloat(in);
            target[1] = littleEndianFloat(in + 4);
            target[2] = -littleEndianFloat(in + 8);
            in += 12;
            target += 3;
        }
        if (colors) {
            // The four colour bytes take the room of one float, which is why target moves on by
            // one while the input moves on by 16 bytes.
            std::uint8_t* bytes = reinterpret_cast<std::uint8_t*>(target);
            for (int c = 0; c < 4; ++c)
                bytes[c] = quarn::graphics::colorComponentToByte(littleEndianFloat(in + 4 * c));
            in += 16;
            target += 1;
        }
        for (std::uint32_t c = 0; c < coordinates; ++c)
            target[c] = littleEndianFloat(in + 4 * c);
        // Turns V over, 0.25 becoming 0.75. It is the second component of each set: with two sets
        // of three, entries 1 and 4. Sets with one component have no V.
        if (setSize >= 2)
            for (std::uint32_t set = 0; set < sets; ++set)
                target[set * setSize + 1] = 1.0f - target[set * setSize + 1];
    }
}

// All checks run before the sub-mesh is made, so a refused chunk adds nothing to the mesh.
void B3DImporter::readTRIS(const Chunk& chunk, quarn::objects::Mesh& mesh)
{
    const std::int32_t brush = readInt();
    quarn::graphics::Shader* material = nullptr;
    // Index -1 stands for no brush and leaves the material null; other negative values are
    // refused.
    if (brush != -1) {
        if (brush < 0 || std::size_t(brush) >= m_brushes.size())
            QUARN_THROW(BinaryIOException, "B3D: invalid material index!");
        material = m_brushes[std::size_t(brush)].get();
    }
    const std::uint32_t size = chunk.size();
    // The size includes the four bytes of the brush index, so more than that is needed for a
    // single triangle.
    if (size <= 4)
        QUARN_THROW(BinaryIOException, "B3D: empty TRIS chunk!");
    if ((size - 4) % 12 != 0)
        QUARN_THROW(BinaryIOException, "B3D: invalid TRIS chunk size!");
    // A size of 28 leaves 24 bytes after the brush: 6 indices, or 2 triangles.
    const std::uint32_t count = (size - 4) / 4;

    std::vector<std::uint8_t> data(std::size_t(size) - 4);
    if (!m_stream->read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size())))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    const quarn::graphics::VertexBuffer* vertices = mesh.getVertexBuffer();
    // Without a vertex chunk the count is 0 and even index 0 fails the check below.
    const std::uint32_t vertexCount = vertices ? vertices->getVertexCount() : 0;
    std::vector<std::uint32_t> indices(count);
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < count; i += 3) {
        // Mirroring Z turns the winding around: corners 1 and 2 swap.
        indices[i] = littleEndian32(&data[4 * i]);
        indices[i + 1] = littleEndian32(&data[4 * i + 8]);
        indices[i + 2] = littleEndian32(&data[4 * i + 4]);
        largest = std::max({largest, indices[i], indices[i + 1], indices[i + 2]});
    }
    // Indices are checked here so that nothing downstream draws or reads
    // past the vertices.
    if (largest >= vertexCount)
        QUARN_THROW(BinaryIOException, "B3D: invalid vertex index!");
    // Two bytes hold indices up to 65535; from 65536 on, every index of the sub-mesh takes four.
    const std::uint32_t indexSize = largest > 65535 ? 4 : 2;

    // Every triangle chunk keeps a sub-mesh of its own: a mesh with several
    // brushes has one chunk per brush.
    quarn::objects::SubMesh* subMesh = mesh.createSubMesh(material, DisplayBuffer::USAGE_STATIC_DRAW);
    quarn::graphics::IndexBuffer* buffer = subMesh->getIndexBuffer();
    buffer->setSizeInBytes(0);
    buffer->setElementSize(indexSize);
    buffer->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    buffer->setCount(count);
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    // The narrowing loses nothing, because the largest index was measured before the size was
    // chosen.
    if (indexSize == 2) {
        std::uint16_t* out = lock.as<std::uint16_t>();
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = std::uint16_t(indices[i]);
    } else {
        // The indices are already in host order and four bytes wide, so they are copied as they
        // are.
        std::memcpy(lock.data(), indices.data(), std::size_t(count) * 4);
    }
}

} // namespace quarn::import
