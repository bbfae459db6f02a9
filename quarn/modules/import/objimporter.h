#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <deque>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/scene/sceneimporter.h"

namespace quarn::graphics {
class Shader;
}
namespace quarn::visuals {
class MeshBuilder;
}

namespace quarn::import {

// Imports Wavefront OBJ files with their material libraries: one scene node
// with one mesh per group of faces.
class OBJImporter : public quarn::scene::SceneImporter
{
public:
    // Marks a face component written empty, as the texture coordinate of
    // "1//3": the vertex has none of that attribute.
    static constexpr std::uint32_t NO_INDEX = 0xFFFFFFFFu;

    // A polygon of up to four corners, each a 0-based position, texture
    // coordinate and normal index.
    struct Face
    {
        std::uint32_t vertexCount = 0;
        std::uint32_t indices[4][3] = {};
    };

    struct Group
    {
        std::vector<Face> faces;
        quarn::core::RefPtr<quarn::graphics::Shader> material;
        std::string name;
    };

    OBJImporter();
    ~OBJImporter() override;

    const char* extension(unsigned) const override { return "obj"; }
    const char* formatName() const override { return "Wavefront OBJ"; }

    // False without any "v" statement. ContentException for a face of more
    // than four corners, more than three components or an index that names
    // no value; FileReadException for a stream that fails.
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

private:
    enum Statement : int {
        STATEMENT_V,
        STATEMENT_VN,
        STATEMENT_VT,
        STATEMENT_F,
        STATEMENT_USEMTL,
        STATEMENT_MTLLIB,
        STATEMENT_NEWMTL,
        STATEMENT_NS,
        STATEMENT_KA,
        STATEMENT_KD,
        STATEMENT_KS,
        STATEMENT_MAP_D,
        STATEMENT_MAP_KD,
        STATEMENT_MAP_BUMP,
        STATEMENT_D,
        STATEMENT_G,
        STATEMENT_O
    };

    // What one stream being read has current; a material library gets its own.
    struct ParseState
    {
        Group* group = nullptr;
        quarn::core::RefPtr<quarn::graphics::Shader> material;
        std::uint64_t line = 0;
    };

    void parseStream(std::istream& stream);
    void parseLine(std::string_view line, ParseState& state);
    static int frequentStatement(std::string_view keyword);
    void readMaterialStatement(int statement, std::string_view rest, ParseState& state) const;
    void readFace(std::string_view rest, Face& face, const ParseState& state) const;
    static void readValues(std::string_view rest, quarn::math::Vector& vector, std::uint64_t line);
    void readMaterialLibrary(const std::string& name);
    void loadTextureMap(std::string_view rest, std::uint32_t unit, quarn::graphics::Shader& material) const;
    Group& newGroup(ParseState& state);
    std::unique_ptr<quarn::visuals::MeshBuilder> createMeshBuilder() const;
    void reset();

    std::map<std::string, int, std::less<>> m_keywords;
    std::vector<quarn::math::Vector> m_positions;
    std::vector<quarn::math::Vector> m_normals;
    std::vector<quarn::math::Vector> m_textureCoordinates;
    // A deque keeps the current group where it is while groups are added.
    std::deque<Group> m_groups;
    std::map<std::string, quarn::core::RefPtr<quarn::graphics::Shader>> m_materials;
    // Material libraries being read, so one that names itself or one of its
    // readers is not read again without end.
    std::vector<std::string> m_openLibraries;
};

} // namespace quarn::import
