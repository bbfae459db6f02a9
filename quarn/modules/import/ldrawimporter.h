#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/math/matrix.h"
#include "quarn/math/vector.h"
#include "quarn/modules/import/ldrawcommands.h"
#include "quarn/scene/sceneimporter.h"

namespace quarn::graphics {
class Shader;
}

namespace quarn::objects {
class Node;
}

namespace quarn::import {

class LDrawImporter;
class LDrawTokenizer;

// The gathered primitives of one colour: triangles as consecutive triples of
// positions with one normal each, edges as consecutive pairs of positions.
struct LDrawGeometry
{
    std::vector<quarn::math::Vector> positions;
    std::vector<quarn::math::Vector> normals;
};

using LDrawGeometryTable = std::map<std::int32_t, LDrawGeometry>;

// The state of one file being executed.
struct LDrawContext
{
    // How certified triangles are wound.
    enum Winding { WINDING_NONE = 0, WINDING_REVERSED = 1, WINDING_AS_WRITTEN = 2 };

    LDrawImporter* importer = nullptr;
    int winding = WINDING_NONE;
    bool invertNextPending = false;
    quarn::objects::Node* node = nullptr;
    quarn::objects::Node* edgeNode = nullptr;
    quarn::math::Matrix matrix;
    std::int32_t color = 0;
    LDrawGeometryTable* faces = nullptr;
    LDrawGeometryTable* edges = nullptr;
    const LDrawContext* parent = nullptr;
};

// Imports LDraw models: parses the model and every file it references, takes
// the colours of "ldconfig.ldr", executes the commands into per-colour
// triangle and edge lists and builds one face mesh and one edge mesh.
//
// Library files and the colours of "ldconfig.ldr" are kept for the whole
// process; the colours and FILE sections of a model stay with its import.
class LDrawImporter : public quarn::scene::SceneImporter
{
public:
    using ShaderTable = std::map<std::int32_t, quarn::core::RefPtr<quarn::graphics::Shader>>;

    // Deeper references are skipped with a warning.
    static constexpr int MAX_NESTING = 64;
    // Commands one import may execute; references multiply a file's commands,
    // so a small file can otherwise ask for unbounded geometry.
    static constexpr std::uint64_t MAX_EXECUTED_COMMANDS = std::uint64_t(1) << 22;
    // Vertices one import may gather, for the same reason.
    static constexpr std::uint64_t MAX_GATHERED_VERTICES = std::uint64_t(1) << 23;

    LDrawImporter();
    ~LDrawImporter() override;

    const char* extension(unsigned) const override { return "dat"; }
    const char* formatName() const override { return "LDraw"; }
    bool importStream(std::istream& stream, quarn::scene::Scene& scene) override;

    void loadConfig();
    void parseFile(std::istream& stream, LDrawFile& file, const std::string& name);
    void executeCommands(const LDrawFile& file, LDrawContext& context);
    void buildMeshes(LDrawContext& context);

    // ---- used by the commands while they execute ----
    void toggleInvert() { m_invert = !m_invert; }
    bool isInverted() const { return m_invert; }
    float getScale() const { return m_scale; }
    // Counts vertices about to be gathered; throws past the bound.
    void gather(std::uint32_t vertices);
    // Executes the file of a reference in the sub-context; cycles and too
    // deep nesting are skipped with a warning.
    void executeReference(const std::string& fileName, LDrawContext& context);
    // Enters the shaders of a code unless the code is defined already.
    void defineColor(std::int32_t code, quarn::graphics::Shader* main, quarn::graphics::Shader* edge);
    quarn::graphics::Shader* getMainShader(std::int32_t code) const;
    quarn::graphics::Shader* getEdgeShader(std::int32_t code) const;

    // Forgets the library files and the colours of "ldconfig.ldr", so the
    // next import reads them again.
    static void clearLibrary();

private:
    using FileTable = std::map<std::string, std::unique_ptr<LDrawFile>>;

    void parseText(LDrawTokenizer& tokens, LDrawFile& file, FileTable& sections);
    std::unique_ptr<LDrawCommand> parseMeta(LDrawTokenizer& tokens, LDrawFile*& target, FileTable& sections);
    std::unique_ptr<LDrawCommand> parseReferencedFile(LDrawTokenizer& tokens);
    void loadReferencedFile(const std::string& name);
    const LDrawFile* findFile(const std::string& name) const;

    bool m_invert = false;
    float m_scale = 0.25f;
    bool m_firstFile = false;

    // Per import.
    FileTable m_sections;
    ShaderTable* m_mainColors = nullptr;
    ShaderTable* m_edgeColors = nullptr;
    ShaderTable m_importMainColors;
    ShaderTable m_importEdgeColors;
    std::vector<std::string> m_parsing;
    std::vector<const LDrawFile*> m_executing;
    std::uint64_t m_executed = 0;
    std::uint64_t m_gathered = 0;
    LDrawFile m_discarded;
};

} // namespace quarn::import
