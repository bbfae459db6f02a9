#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/io/iffparser.h"
#include "quarn/objects/meshimporter.h"

namespace quarn::graphics {
class Shader;
}

namespace quarn::import {

class ChunkReader;

// Reads LightWave objects of both generations (LWOB and LWO2) into a mesh:
// one sub-mesh per surface tag that polygons use, polygons (and subdivision
// patches, by their cages) fanned into triangles, normals recomputed from
// the faces.
class LWOImporter : public quarn::objects::MeshImporter, public quarn::io::IFFParser
{
public:
    const char* extension(unsigned index) const override;
    const char* formatName() const override { return "LightWave 3D object"; }
    bool importStream(std::istream& stream, quarn::objects::Mesh& mesh) override;

    // The image file of a clip of the last import; empty when there is none.
    std::string getClipName(std::uint32_t index) const;

protected:
    bool handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t parentId,
                     bool& descend) override;

private:
    struct Polygon
    {
        std::uint32_t first = 0; // into m_pointIndices
        std::uint32_t count = 0;
        std::int32_t surface = -1;
    };

    struct Surface
    {
        std::string name;
        quarn::core::RefPtr<quarn::graphics::Shader> shader;
    };

    void readChunk(std::istream& stream, std::uint32_t size);
    void readPoints(ChunkReader& reader);
    void readPolygons(ChunkReader& reader);
    void readTags(ChunkReader& reader);
    void readPolygonTags(ChunkReader& reader);
    void readVertexMap(ChunkReader& reader);
    void readClip(ChunkReader& reader);
    void readSurface(ChunkReader& reader);
    void readImageBlock(ChunkReader& reader, std::size_t end, Surface& surface);
    void buildSubMeshes();
    void addSubMesh(quarn::graphics::Shader& shader, const std::vector<std::uint32_t>& polygons);

    bool isLWO2() const { return m_formType == IFFParser::tag("LWO2"); }

    std::uint32_t m_formType = 0;
    quarn::objects::Mesh* m_mesh = nullptr;
    std::uint32_t m_pointCount = 0;
    std::vector<std::uint32_t> m_pointIndices;
    std::vector<Polygon> m_polygons;
    std::vector<Surface> m_surfaces;
    std::map<std::uint32_t, std::string> m_clips;
    std::vector<std::uint8_t> m_chunk;
};

} // namespace quarn::import
