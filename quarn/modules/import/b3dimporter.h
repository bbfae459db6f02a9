#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "quarn/graphics/shader.h"
#include "quarn/graphics/textureunit.h"
#include "quarn/scene/sceneimporter.h"

namespace quarn::objects {
class Mesh;
class Node;
} // namespace quarn::objects

namespace quarn::import {

// Reads Blitz3D meshes: a tree of tagged chunks with textures, brushes
// (materials) and a node hierarchy whose meshes hold one vertex chunk and
// triangle chunks. The file is left-handed: Z is mirrored, triangle winding
// swapped and texture V flipped on the way in.
class B3DImporter : public quarn::scene::SceneImporter
{
public:
    // Nodes nested deeper than this are refused: real files stay far below
    // it, and the reader recurses once per level.
    static constexpr int MAX_NODE_DEPTH = 128;

    const char* extension(unsigned) const override { return "b3d"; }
    const char* formatName() const override { return "Blitz3D mesh"; }

    // False when the stream is no B3D file (tag, size or version);
    // BinaryIOException or ContentException for a malformed one, after which
    // the nodes read so far stay in the scene.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

private:
    struct TextureEntry
    {
        quarn::graphics::TextureUnit unit;
        std::uint32_t flags = 0;
        std::int32_t blend = 0;
    };

    // A chunk's tag and the stream offsets of its content.
    struct Chunk
    {
        char tag[4] = {};
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::uint32_t size() const { return std::uint32_t(end - start); }
        bool is(const char* name) const;
    };

    void parseSubChunks(std::int64_t length);
    void readTEXS(const Chunk& chunk);
    void readBRUS(const Chunk& chunk);
    void readNODE(const Chunk& chunk, quarn::objects::Node& parent, int depth);
    void readMESH(const Chunk& chunk, quarn::objects::Node& node);
    void readVRTS(const Chunk& chunk, quarn::objects::Mesh& mesh);
    void readTRIS(const Chunk& chunk, quarn::objects::Mesh& mesh);

    Chunk readChunk(std::int64_t parentEnd);
    void finishChunk(const Chunk& chunk);
    std::string readString(std::int64_t end);
    std::int32_t readInt();
    float readFloat();
    std::int64_t position();

    std::istream* m_stream = nullptr;
    quarn::scene::Scene* m_scene = nullptr;
    std::vector<TextureEntry> m_textures;
    std::vector<quarn::graphics::ShaderRefPtr> m_brushes;
};

} // namespace quarn::import
