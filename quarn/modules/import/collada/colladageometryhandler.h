#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quarn/graphics/vertexformat.h"
#include "quarn/modules/import/collada/colladaxmlhandler.h"

namespace quarn::import::collada {

// Turns each geometry element into one mesh of the geometry library. Every
// primitive element (polygons, polylist, triangles) becomes a sub-mesh whose
// polygons are fan-triangulated into plain float vertices.
class ColladaXMLHandler::GeometryHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    // The values of a source element and the stride its accessor gives them.
    struct Source
    {
        std::string id;
        std::vector<float> values;
        std::uint32_t stride = 0;
    };

    class SourceHandler;
    class VerticesHandler;
    class PolygonsHandler;
    class PolylistHandler;
    class TrianglesHandler;

    explicit GeometryHandler(GeometryLibrary& library);

    void handleElement(const quarn::io::XMLElement& element) override;

    quarn::objects::Mesh* getCurrentMesh() const { return m_mesh.get(); }
    SourceHandler& getSourceHandler() const { return *m_sourceHandler; }
    VerticesHandler& getVerticesHandler() const { return *m_verticesHandler; }

private:
    quarn::core::RefPtr<quarn::objects::Mesh> m_mesh;
    GeometryLibrary& m_library;
    SourceHandler* m_sourceHandler;
    VerticesHandler* m_verticesHandler;
};

// Sources are shared by every geometry of a document and looked up by id
// across them.
class ColladaXMLHandler::GeometryHandler::SourceHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    SourceHandler();

    void handleElement(const quarn::io::XMLElement& element) override;
    void readFloatArray(const quarn::io::XMLElement& element);
    void readAccessor(const quarn::io::XMLElement& element);

    Source* findSource(const std::string& id);

private:
    // A map keeps the records where they are while it grows.
    std::map<std::string, Source> m_sources;
    Source* m_current = nullptr;
};

class ColladaXMLHandler::GeometryHandler::VerticesHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    using Input = std::pair<std::string, Source*>;

    VerticesHandler(SourceHandler& sources);

    void handleElement(const quarn::io::XMLElement& element) override;
    void readInput(const quarn::io::XMLElement& element);
    void clearInputs() { m_inputs.clear(); }

    const std::string& getId() const { return m_id; }
    const std::vector<Input>& getInputs() const { return m_inputs; }

private:
    SourceHandler& m_sources;
    std::string m_id;
    std::vector<Input> m_inputs;
};

// One primitive element: its inputs, vertex format and index lists, turned
// into a sub-mesh at its end.
class ColladaXMLHandler::GeometryHandler::PolygonsHandler : public quarn::io::XMLHandler::ElementHandler
{
public:
    explicit PolygonsHandler(GeometryHandler& geometry);

    void handleElement(const quarn::io::XMLElement& element) override;
    void endElement() override;

    void readInput(const quarn::io::XMLElement& element);
    // One polygon per p element.
    void readPolygon(const quarn::io::XMLElement& element);

protected:
    // Where a polygon's indices lie in m_indices; its vertices follow each
    // other, one index per input each.
    struct Polygon
    {
        std::uint32_t declaredVertices = 0;
        std::size_t first = 0;
        std::size_t indexCount = 0;
    };

    // All polygons in one p element, each of its declared vertex count.
    void readIndices(const quarn::io::XMLElement& element);

    std::uint32_t m_count = 0;
    // Polygons are made as their data arrive, so a count attribute claims no
    // memory its text does not back.
    std::vector<Polygon> m_polygons;
    std::vector<std::uint32_t> m_indices;
    std::uint32_t m_cursor = 0;
    // The stride is kept as the input read it: a later accessor of the
    // source must not change how many floats a vertex takes.
    struct Input
    {
        Source* source;
        std::uint32_t stride;
    };
    std::vector<Input> m_inputs;
    quarn::graphics::VertexFormat m_format;
    bool m_fixedTriangles = false;

private:
    bool isComplete(const Polygon& polygon) const;
    void checkIndices() const;
    void buildSubMesh(std::uint64_t triangleCount);

    GeometryHandler& m_geometry;
    quarn::io::XMLElementRefPtr m_element;
};

class ColladaXMLHandler::GeometryHandler::PolylistHandler : public PolygonsHandler
{
public:
    explicit PolylistHandler(GeometryHandler& geometry);

    void readVertexCounts(const quarn::io::XMLElement& element);
    void readPolylist(const quarn::io::XMLElement& element) { readIndices(element); }
};

class ColladaXMLHandler::GeometryHandler::TrianglesHandler : public PolylistHandler
{
public:
    explicit TrianglesHandler(GeometryHandler& geometry);

    void readTriangles(const quarn::io::XMLElement& element) { readIndices(element); }
};

} // namespace quarn::import::collada
