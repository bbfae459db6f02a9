/*
 * Turns the text of an OBJ stream into scene nodes that carry meshes. importStream runs
 * parseStream, which hands one line at a time to parseLine; that picks a reader by the first word
 * and fills the shared lists of values, groups and materials. A "mtllib" line sends a second
 * stream through the same parser, so its materials land in the map that "usemtl" searches. Once
 * all is read, importStream replaces the marks for missing indices and builds the meshes. The
 * members hold one import at a time and are cleared on the way out.
 */
#include "quarn/modules/import/objimporter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"
#include "quarn/visuals/meshbuilder.h"
#include "quarn/visuals/meshnormalizer.h"

namespace quarn::import {

namespace {

constexpr const char* READ_FACE = "quarn::import::OBJImporter::readFace";
constexpr const char* READ_VALUES = "quarn::import::OBJImporter::readValues";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The first whitespace-separated word and what follows it.
std::string_view nextWord(std::string_view& rest)
{
    // The word is a view into the caller's text and lives no longer than the line it came from.
    // The blank after it stays in rest, and readFace needs that blank to begin its first corner.
    // With only white space left, word and rest both come out empty.
    std::size_t start = 0;
    while (start < rest.size() && std::isspace(static_cast<unsigned char>(rest[start])))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end])))
        ++end;
    std::string_view word = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return word;
}

// Thrown for a number too large for a float: taking it for no number
// would drop the rest of its line without a word.
[[noreturn]] void numberOutOfRange(std::uint64_t line, const char* function)
{
    throw quarn::io::ContentException("Number out of range in line " + std::to_string(line), QUARN_FILE, __LINE__,
                                      function);
}

// A number written too small for a float reads as zero; one too large is
// refused.
float tooSmallOrRefused(const char* begin, const char* end, std::uint64_t line)
{
    // Parsing again as a double tells the cases apart: "1e-50" fits a double and narrows to zero,
    // while "1e39" fits a double but exceeds the largest float and is refused.
    double wide = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, wide);
    if (error == std::errc() && std::fabs(wide) <= double(std::numeric_limits<float>::max()))
        return float(wide);
    // Outside the range of a double as well, the sign of the exponent decides: "-1e-400" gives
    // -0.0 and "1e400" is refused.
    if (error == std::errc::result_out_of_range) {
        const std::string_view text(begin, std::size_t(stop - begin));
        const std::size_t exponent = text.find_first_of("eE");
        if (exponent != std::string_view::npos && exponent + 1 < text.size() && text[exponent + 1] == '-')
            return text.front() == '-' ? -0.0f : 0.0f;
    }
    numberOutOfRange(line, READ_VALUES);
}

// A float after blanks, as stream extraction reads it; false when there is none.
bool nextFloat(std::string_view& rest, float& value, std::uint64_t line)
{
    std::size_t at = 0;
    while (at < rest.size() && isBlank(rest[at]))
        ++at;
    // from_chars accepts a leading minus but no plus, so a plus is stepped over by hand.
    if (at < rest.size() && rest[at] == '+')
        ++at;
    const char* begin = rest.data() + at;
    // from_chars ignores the locale, so the decimal point is a point everywhere. It leaves value
    // untouched when it finds no number, and callers rely on that to keep their defaults.
    const auto [end, error] = std::from_chars(begin, rest.data() + rest.size(), value);
    if (error == std::errc::result_out_of_range)
        value = tooSmallOrRefused(begin, end, line);
    else if (error != std::errc())
        return false;
    // "inf" and "nan" parse as numbers but stand for none a mesh can hold.
    if (!std::isfinite(value))
        numberOutOfRange(line, READ_VALUES);
    // Only a number that was accepted moves rest; a return of false leaves it where it was.
    rest.remove_prefix(std::size_t(end - rest.data()));
    return true;
}

// Runs a function when its scope is left, by return or by exception. The function must be set and
// must not throw, because an exception leaving a destructor ends the program.
struct Cleanup
{
    std::function<void()> run;
    ~Cleanup() { run(); }
};

} // namespace

OBJImporter::OBJImporter()
{
    // The position in this array is the statement's number, so the order must match the Statement
    // enum exactly: "v" is 0 like STATEMENT_V and "o" is 16 like STATEMENT_O. A word added to one
    // has to be added at the same place in the other.
    const char* keywords[] = {"v",  "vn", "vt",    "f",      "usemtl",   "mtllib", "newmtl", "Ns", "Ka",
                              "Kd", "Ks", "map_d", "map_Kd", "map_bump", "d",      "g",      "o"};
    for (int number = 0; number < int(std::size(keywords)); ++number)
        m_keywords.emplace(keywords[number], number);
}

OBJImporter::~OBJImporter() = default;

// Drops what an import collected but keeps m_keywords, which only the constructor fills. Since
// importStream runs this however it ends, the next import starts with empty lists even after one
// that threw.
void OBJImporter::reset()
{
    m_positions.clear();
    m_normals.clear();
    m_textureCoordinates.clear();
    m_groups.clear();
    m_materials.clear();
    m_openLibraries.clear();
}

void OBJImporter::parseStream(std::istream& stream)
{
    ParseState state;
    std::string line;
    // A last line without a line break is still parsed, as getline then sets only the end-of-file
    // flag and the loop stops at its next test. A file that does end in a line break yields one
    // more, empty line, which has no keyword and is ignored.
    while (stream.good()) {
        std::getline(stream, line);
        if (stream.bad())
            break;
        ++state.line;
        // getline took the line break away; it is put back as the end mark that readValues and
        // readFace look for. The '\r' of a "\r\n" file stays in front of it, and both take that as
        // the end too.
        line += '\n';
        parseLine(line, state);
    }
    if (stream.bad())
        throw quarn::io::FileReadException(QUARN_FILE, __LINE__, "quarn::import::OBJImporter::parseStream");
}

// The new group becomes current for this stream only. A material library has a ParseState of its
// own, though a group made there would join the same list.
OBJImporter::Group& OBJImporter::newGroup(ParseState& state)
{
    state.group = &m_groups.emplace_back();
    return *state.group;
}

// The statements that make up nearly every line of a large file, told
// apart without a table look-up; -1 for any other word.
int OBJImporter::frequentStatement(std::string_view keyword)
{
    if (keyword.size() == 1)
        return keyword[0] == 'v' ? STATEMENT_V : keyword[0] == 'f' ? STATEMENT_F : -1;
    if (keyword.size() == 2 && keyword[0] == 'v')
        return keyword[1] == 'n' ? STATEMENT_VN : keyword[1] == 't' ? STATEMENT_VT : -1;
    return -1;
}

// Words outside the table, such as "#", are ignored without a warning, and so are empty lines.
// Geometry and material statements share this switch, so one parser serves both kinds of file.
void OBJImporter::parseLine(std::string_view rest, ParseState& state)
{
    const std::string_view keyword = nextWord(rest);
    int statement = frequentStatement(keyword);
    if (statement < 0) {
        auto found = m_keywords.find(keyword);
        if (found == m_keywords.end())
            return;
        statement = found->second;
    }
    switch (statement) {
    // The entry is added before its numbers are read, so a line that lacks some still takes up an
    // index and later faces count correctly. "v 1 2 3" leaves w at its default of 1.
    case STATEMENT_V: readValues(rest, m_positions.emplace_back(0.0f, 0.0f, 0.0f, 1.0f), state.line); break;
    case STATEMENT_VN: readValues(rest, m_normals.emplace_back(0.0f, 0.0f, 0.0f, 1.0f), state.line); break;
    case STATEMENT_VT: readValues(rest, m_textureCoordinates.emplace_back(0.0f, 0.0f, 0.0f, 1.0f), state.line); break;
    case STATEMENT_F: {
        // Faces that come before any "g" go to a group without a name, made when first needed.
        Group& group = state.group ? *state.group : newGroup(state);
        readFace(rest, group.faces.emplace_back(), state);
        break;
    }
    case STATEMENT_G: newGroup(state).name = std::string(nextWord(rest)); break;
    case STATEMENT_USEMTL: {
        const std::string name(nextWord(rest));
        // Only materials defined so far can be found, so the library has to be named before its
        // materials are used. An unknown name leaves the group's material as it was.
        auto material = m_materials.find(name);
        if (material == m_materials.end()) {
            QUARN_LOG(LOG_WARNING) << "Material '" << name << "' not found!" << std::endl;
            break;
        }
        Group& group = state.group ? *state.group : newGroup(state);
        group.material = material->second;
        break;
    }
    case STATEMENT_MTLLIB: readMaterialLibrary(std::string(nextWord(rest))); break;
    case STATEMENT_NEWMTL: {
        quarn::core::RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader);
        quarn::core::RefPtr<quarn::graphics::MaterialState> material(
            quarn::graphics::Display::instance().createMaterialState());
        shader->setRenderStateSlot(material.get(), quarn::graphics::RenderState::ID_MATERIAL);
        // A name already taken keeps its first material, but the statements
        // that follow go to the new one.
        m_materials.emplace(std::string(nextWord(rest)), shader);
        state.material = shader;
        break;
    }
    default: readMaterialStatement(statement, rest, state); break;
    }
}

// Changes the material opened by the last "newmtl" of the same stream; before the first one, the
// statement is ignored. The method can be const because it alters the shader that state points to,
// not the importer.
void OBJImporter::readMaterialStatement(int statement, std::string_view rest, ParseState& state) const
{
    if (!state.material)
        return;
    quarn::graphics::MaterialState* material = state.material->getOrCreateMaterialState();
    quarn::math::Vector color(0.0f, 0.0f, 0.0f, 1.0f);
    switch (statement) {
    case STATEMENT_NS: {
        float shininess = 0.0f;
        // Without a number the shininess is left alone. The factor makes "Ns 500" set 64.
        if (nextFloat(rest, shininess, state.line))
            material->setShininess(shininess * 0.128f);
        break;
    }
    // The usual three numbers leave w at 1: "Ka 0.2 0.2 0.2" gives (0.2, 0.2, 0.2, 1). Numbers
    // missing from the line count as 0.
    case STATEMENT_KA:
        readValues(rest, color, state.line);
        material->setAmbient(quarn::graphics::Color(color.x, color.y, color.z, color.w));
        break;
    case STATEMENT_KD:
        readValues(rest, color, state.line);
        material->setDiffuse(quarn::graphics::Color(color.x, color.y, color.z, color.w));
        break;
    case STATEMENT_KS:
        readValues(rest, color, state.line);
        material->setSpecular(quarn::graphics::Color(color.x, color.y, color.z, color.w));
        break;
    case STATEMENT_MAP_KD: loadTextureMap(rest, 0, *state.material); break;
    case STATEMENT_MAP_BUMP: loadTextureMap(rest, 1, *state.material); break;
    default: break;
    }
}

// Fills the components in order and stops at the first thing that is no number, leaving the others
// as the caller set them: "vt 0.5 0.25" changes only x and y. Anything after a fourth number is
// not read.
void OBJImporter::readValues(std::string_view rest, quarn::math::Vector& vector, std::uint64_t line)
{
    float* components[4] = {&vector.x, &vector.y, &vector.z, &vector.w};
    for (float* component : components) {
        if (!nextFloat(rest, *component, line))
            return;
        if (!rest.empty() && (rest.front() == '\n' || rest.front() == '\r'))
            return;
    }
}

// Corners are written "p", "p/t", "p/t/n" or "p//n"; indices count from 1,
// negative ones back from the last value read so far.
void OBJImporter::readFace(std::string_view rest, Face& face, const ParseState& state) const
{
    // The sizes are those at this line, so a face can refer only to values read before it. Their
    // order, position, texture coordinate, normal, is also that of the columns in Face::indices.
    const std::size_t counts[3] = {m_positions.size(), m_textureCoordinates.size(), m_normals.size()};
    // vertex is 0 until the first corner begins and then counts from 1. In " 1/2 3//4" the first
    // blank begins corner 1, the slash stores position 0, and the next blank stores texture
    // coordinate 1 and begins corner 2. Its first slash stores position 2, its second stores
    // NO_INDEX, and the line's end stores normal 3.
    std::uint32_t vertex = 0, component = 0;
    std::uint64_t pending = 0;
    bool digits = false, negative = false, afterSlash = false, tooLong = false;
    bool positioned[4] = {false, false, false, false};

    auto fail = [&](const std::string& what) {
        throw quarn::io::ContentException(what + " in line " + std::to_string(state.line), QUARN_FILE, __LINE__,
                                          READ_FACE);
    };
    // A component is stored when digits were read for it, or written empty
    // between slashes.
    auto store = [&]() {
        // In a run of blanks this is called with nothing read, and must then store nothing.
        if (!digits && !afterSlash)
            return;
        if (vertex > 4 || component > 2)
            fail("Face with more than four corners or three components");
        if (vertex >= 1) {
            if (!digits && component == 0)
                fail("Corner without position");
            std::uint32_t index = NO_INDEX;
            if (digits) {
                if (tooLong)
                    fail("Number out of range");
                const std::uint64_t count = counts[component];
                if (pending == 0 || pending > count)
                    fail("Invalid index " + std::string(negative ? "-" : "") + std::to_string(pending));
                // With 10 values, "3" gives 2, "-1" gives 9 and "-10" gives 0. The test above has
                // refused "0", "11" and "-11", so neither subtraction can drop below zero.
                index = std::uint32_t(negative ? count - pending : pending - 1);
            }
            face.indices[vertex - 1][component] = index;
            if (component == 0)
                positioned[vertex - 1] = true;
        }
        // afterSlash is not cleared here but at the next blank, so that both empty parts of "1//"
        // are stored as NO_INDEX.
        pending = 0;
        digits = negative = tooLong = false;
    };

    for (std::size_t at = 0; at < rest.size(); ++at) {
        const char c = rest[at];
        if (c >= '0' && c <= '9') {
            // Past any real count: such an index is refused, not wrapped.
            if (pending < (std::uint64_t(1) << 40))
                pending = pending * 10 + std::uint64_t(c - '0');
            else
                tooLong = true;
            digits = true;
        } else if (c == '-') {
            negative = true;
        } else if (c == '/') {
            afterSlash = true;
            store();
            ++component;
        } else if (isBlank(c)) {
            store();
            afterSlash = false;
            component = 0;
            // A blank begins a corner only if the next character can start one, so doubled or
            // trailing blanks add none.
            const char next = at + 1 < rest.size() ? rest[at + 1] : '\0';
            if ((next >= '0' && next <= '9') || next == '-' || next == '/')
                ++vertex;
        } else if (c == '\n' || c == '\r') {
            break;
        }
    }
    // The last component is ended by the line break, not by a slash or blank, so the loop has not
    // stored it yet.
    store();
    // A corner begun by a sign alone stored nothing, not even its position.
    if (vertex > 4)
        fail("Face with more than four corners or three components");
    // vertex is at most 4 from here on, which keeps v inside positioned.
    for (std::uint32_t v = 0; v < vertex; ++v)
        if (!positioned[v])
            fail("Corner without position");
    face.vertexCount = vertex;
}

void OBJImporter::readMaterialLibrary(const std::string& name)
{
    if (std::find(m_openLibraries.begin(), m_openLibraries.end(), name) != m_openLibraries.end()) {
        QUARN_LOG(LOG_WARNING) << "Material file '" << name << "' is already being read, skipped!" << std::endl;
        return;
    }
    // A library that can't be opened costs only a warning. The import goes on without its
    // materials.
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(name);
    if (!asset || !asset->getStream()) {
        QUARN_LOG(LOG_WARNING) << "Couldn't open material file '" << name << "'!" << std::endl;
        return;
    }
    m_openLibraries.push_back(name);
    // Also runs when parsing throws. Nested libraries close in reverse order, so the last entry is
    // the name pushed here.
    Cleanup closing{[this] { m_openLibraries.pop_back(); }};
    // asset is declared before the stream and so outlives it, which keeps the buffer being read
    // alive. parseStream starts a new ParseState, so line numbers in errors count from the
    // library's own first line.
    std::istream library(asset->getStream());
    parseStream(library);
}

void OBJImporter::loadTextureMap(std::string_view rest, std::uint32_t unit, quarn::graphics::Shader& material) const
{
    // Only the file name: the asset manager finds the texture wherever it lies.
    const std::string name = quarn::io::FilePath::getFilename(quarn::io::FilePath::normalize(std::string(nextWord(rest))));
    // A texture that is missing or of unknown format leaves the material without it and the import
    // goes on; other exceptions pass through and end the import.
    try {
        quarn::core::RefPtr<quarn::graphics::Texture> texture =
            quarn::graphics::Texture::loadFromFileWithFlags(name, 0);
        material.getOrCreateTextureState()->setTexture(unit, texture);
    } catch (const quarn::io::FileNotFoundException& error) {
        QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
    } catch (const quarn::assets::UnknownFileFormatException& error) {
        QUARN_LOG(LOG_WARNING) << error.what() << std::endl;
    }
}

// Passes the address of each list's first x with the size of a Vector as the stride, so the
// components must lie side by side as floats. The counts of 3, 2 and 3 leave out the components a
// mesh doesn't take, such as a position's w. The order of the three calls is that of the indices
// in a Face; keep them in step.
std::unique_ptr<quarn::visuals::MeshBuilder> OBJImporter::createMeshBuilder() const
{
    using quarn::graphics::VertexAttribute;
    auto builder = std::make_unique<quarn::visuals::MeshBuilder>();
    auto add = [&](const std::vector<quarn::math::Vector>& values, quarn::core::Identifier identifier,
                   std::uint32_t components) {
        builder->addVertexAttribute(values.empty() ? nullptr : &values.front().x, std::uint32_t(values.size()),
                                    identifier, components, sizeof(quarn::math::Vector));
    };
    add(m_positions, VertexAttribute::POSITION.getIdentifier(), 3);
    add(m_textureCoordinates, VertexAttribute::TEXTURE_COORD0.getIdentifier(), 2);
    add(m_normals, VertexAttribute::NORMAL.getIdentifier(), 3);
    return builder;
}

bool OBJImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    // Declared first, so it runs last, after the cleanups of nested libraries have taken their
    // names off the list.
    Cleanup resetting{[this] { reset(); }};
    parseStream(stream);
    // Nodes are added only further down, so a return of false or an error while parsing leaves the
    // scene as it was.
    if (m_positions.empty())
        return false;

    // Corners without a texture coordinate or normal point at one value of
    // zeros of their own, after the file's.
    std::vector<quarn::math::Vector>* arrays[3] = {&m_positions, &m_textureCoordinates, &m_normals};
    // The size before anything is appended is the index the appended value will get: with 8
    // texture coordinates, that is 8.
    std::uint32_t none[3];
    for (int a = 0; a < 3; ++a)
        none[a] = std::uint32_t(arrays[a]->size());
    bool needed[3] = {false, false, false};
    for (Group& group : m_groups)
        for (Face& face : group.faces)
            for (std::uint32_t v = 0; v < std::min<std::uint32_t>(face.vertexCount, 4); ++v)
                for (int a = 0; a < 3; ++a)
                    if (face.indices[v][a] == NO_INDEX) {
                        face.indices[v][a] = none[a];
                        needed[a] = true;
                    }
    // Starts at 1 because readFace refuses a corner without a position. An attribute the file has
    // no values for stays empty. Appending can move a list's storage, so it has to be done before
    // createMeshBuilder takes addresses.
    for (int a = 1; a < 3; ++a)
        if (needed[a] && !arrays[a]->empty())
            arrays[a]->emplace_back(0.0f, 0.0f, 0.0f, 0.0f);

    // A group without faces, as two "g" lines in a row leave behind, gives no node.
    for (const Group& group : m_groups) {
        if (group.faces.empty())
            continue;
        // Each builder is given the whole lists, because face indices count through the file and
        // not within a group.
        std::unique_ptr<quarn::visuals::MeshBuilder> builder = createMeshBuilder();
        for (const Face& face : group.faces) {
            builder->addPolygon(face.vertexCount, group.material.get());
            for (std::uint32_t v = 0; v < face.vertexCount; ++v)
                builder->addVertex(false, face.indices[v], 3);
        }
        quarn::core::RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
        builder->apply(*mesh);
        quarn::visuals::MeshNormalizer().apply(*mesh);
        quarn::core::RefPtr<quarn::objects::Node> node(new quarn::objects::Node);
        node->setVisual(mesh.get());
        node->setName(group.name);
        scene.addChild(node.get());
    }
    return true;
}

} // namespace quarn::import
