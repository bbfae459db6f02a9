/*
 * Turns LDraw text into a face mesh and an edge mesh in two passes: parsing builds lists of
 * command objects, and executing them gathers vertices by colour. importStream runs loadConfig,
 * parseFile, executeCommands and buildMeshes in that order, since execution looks up files and
 * colours entered by the earlier steps. Parsing recurses into referenced files that are not known
 * yet, so execution opens no files. A process-wide library holds parsed files and configured
 * colours, while the importer's members hold one import's sections, colour tables, nesting stacks
 * and counters.
 */
#include "quarn/modules/import/ldrawimporter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>
#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/filters/xformvertexfilter.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/scene/scene.h"

namespace quarn::import {

using quarn::graphics::DisplayBuffer;
using quarn::graphics::VertexFormat;

namespace {

// Serves both as the asset name and as the library key. It is in lower case like the other keys,
// so a reference to this file finds the same entry.
constexpr const char* CONFIG_NAME = "ldconfig.ldr";

// What stays for the whole process: library files, parsed once, and the
// colours of the configuration file.
struct LDrawLibrary
{
    // Keyed by lower-case name. The files sit behind unique_ptr, so bare pointers to them stay
    // valid while nested parsing adds entries to the map.
    std::map<std::string, std::unique_ptr<LDrawFile>> files;
    LDrawImporter::ShaderTable mainColors;
    LDrawImporter::ShaderTable edgeColors;
};

// Built at the first call and shared by all importers of the process.
LDrawLibrary& library()
{
    static LDrawLibrary instance;
    return instance;
}

// The cast matters: std::isspace is undefined for negative values, which a plain char above 127
// can have.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string toLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// Stream buffer iterators keep white space, which the tokenizer needs in order to see line ends.
std::string readAll(std::istream& stream)
{
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

} // namespace

// The words and lines of an LDraw text held in memory.
class LDrawTokenizer
{
public:
    // Cap in characters for one word or one rest of line. Reading stops there and the position
    // stays at the first character not taken.
    static constexpr std::size_t MAX_TOKEN = 255;

    explicit LDrawTokenizer(std::string text) : m_text(std::move(text)) {}

    bool atEnd() const { return m_position >= m_text.size(); }

    // Line ends count as white space here, so this and readToken can move on to the next line.
    // Callers that must stay on the line check restOfLineIsBlank first.
    void skipSpaces()
    {
        while (m_position < m_text.size() && isSpace(m_text[m_position]))
            ++m_position;
    }
    // The white space that ends the token stays.
    std::string readToken()
    {
        // After this the position is at a visible character or at the end of the text, so an empty
        // token means that the text is used up.
        skipSpaces();
        const std::size_t start = m_position;
        while (m_position < m_text.size() && m_position - start < MAX_TOKEN && !isSpace(m_text[m_position]))
            ++m_position;
        return m_text.substr(start, m_position - start);
    }
    // Up to the line end, which stays; leading spaces belong to the text.
    std::string readRestOfLine()
    {
        const std::size_t start = m_position;
        while (m_position < m_text.size() && m_position - start < MAX_TOKEN && m_text[m_position] != '\r' &&
               m_text[m_position] != '\n')
            ++m_position;
        return m_text.substr(start, m_position - start);
    }
    // Moves to the line end only when nothing but blanks is left; otherwise the position is
    // unchanged, so the caller can still read the words. The end of the text counts as a line end.
    bool restOfLineIsBlank()
    {
        std::size_t position = m_position;
        while (position < m_text.size() && m_text[position] != '\r' && m_text[position] != '\n') {
            if (!isSpace(m_text[position]))
                return false;
            ++position;
        }
        m_position = position;
        return true;
    }
    std::size_t position() const { return m_position; }
    // Takes back a read when given a value that position() returned earlier.
    void setPosition(std::size_t position) { m_position = position; }

    int readInt() { return toInt(readToken()); }
    float readFloat() { return toFloat(readToken()); }
    quarn::math::Vector readPoint()
    {
        // Three separate statements fix the reading order, which C++ leaves open for the arguments
        // of one call. The written point 10 -24 5 becomes (-10, 24, 5, 1).
        const float x = readFloat();
        const float y = readFloat();
        const float z = readFloat();
        return quarn::math::Vector(-x, -y, z, 1.0f);
    }

    // The leading decimal integer; 0 when there is none or it does not fit.
    static int toInt(const std::string& token)
    {
        const char* begin = token.data();
        const char* end = begin + token.size();
        // std::from_chars accepts a minus sign but no plus sign, so "+16" needs its sign removed.
        // Characters after the number are ignored: "16abc" gives 16.
        if (begin != end && *begin == '+')
            ++begin;
        int value = 0;
        if (std::from_chars(begin, end, value).ec != std::errc())
            return 0;
        return value;
    }
    // The leading decimal number; 0 when there is none or it is not finite.
    static float toFloat(const std::string& token)
    {
        const char* begin = token.data();
        const char* end = begin + token.size();
        if (begin != end && *begin == '+')
            ++begin;
        // std::from_chars would also accept words such as "inf" and "nan". Asking for a digit or a
        // point after the sign turns them away, while "-.5" still passes.
        const char* digits = begin != end && *begin == '-' ? begin + 1 : begin;
        if (digits == end || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.'))
            return 0.0f;
        float value = 0.0f;
        // A number too large for a float, such as 1e40, reports an error and gives 0.
        if (std::from_chars(begin, end, value).ec != std::errc() || !std::isfinite(value))
            return 0.0f;
        return value;
    }

private:
    std::string m_text;
    std::size_t m_position = 0;
};

// Defined here and not in the header, where Shader is only declared, because releasing the RefPtr
// tables can need the complete type.
LDrawImporter::LDrawImporter() = default;
LDrawImporter::~LDrawImporter() = default;

// Must not run during an import: the parser's target and m_executing can hold bare pointers to the
// library files that this destroys.
void LDrawImporter::clearLibrary()
{
    library().files.clear();
    library().mainColors.clear();
    library().edgeColors.clear();
}

bool LDrawImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    // Peeking leaves the character for parseFile. LDraw lines begin with a type number, so a
    // stream that is empty or starts with anything else, even a blank, is refused before any state
    // changes.
    const int first = stream.peek();
    if (first == std::istream::traits_type::eof() || !std::isdigit(first))
        return false;
    m_sections.clear();
    m_parsing.clear();
    m_executing.clear();
    m_executed = 0;
    m_gathered = 0;
    try {
        loadConfig();
        // Every import starts from the configured colours; its own
        // definitions stay with it.
        m_importMainColors = library().mainColors;
        m_importEdgeColors = library().edgeColors;
        // loadConfig may have left these pointers on the library's tables. Without the switch, the
        // model's own colours would be entered for the whole process.
        m_mainColors = &m_importMainColors;
        m_edgeColors = &m_importEdgeColors;
        // Set after loadConfig, whose parsing and execution can change both flags; the model has
        // to start with them fresh.
        m_firstFile = true;
        m_invert = false;
        // The empty name marks this as the model: its sections go to m_sections and the parsed
        // commands stay in this local object instead of moving to the library.
        LDrawFile model;
        parseFile(stream, model, std::string());

        LDrawGeometryTable faces;
        LDrawGeometryTable edges;
        LDrawContext root;
        // The root context carries only pointers. The two tables live in this block and have to
        // last until buildMeshes has read them.
        root.importer = this;
        root.node = &scene;
        root.faces = &faces;
        root.edges = &edges;
        executeCommands(model, root);
        buildMeshes(root);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_WARNING) << "LDrawImporter Error: " << error.what() << std::endl;
        m_sections.clear();
        m_discarded.commands.clear();
        return false;
    }
    // Sections can be released only now, because findFile hands out bare pointers to them during
    // execution.
    m_sections.clear();
    m_discarded.commands.clear();
    m_importMainColors.clear();
    m_importEdgeColors.clear();
    return true;
}

void LDrawImporter::loadConfig()
{
    // Once the file is cached, its colours are in the library tables too. When the asset cannot be
    // opened nothing is cached, so the next import tries again.
    if (library().files.count(CONFIG_NAME))
        return;
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(CONFIG_NAME);
    if (!asset || !asset->getStream())
        return;
    std::istream in(asset->getStream());
    LDrawFile config;
    parseFile(in, config, CONFIG_NAME);
    // parseFile has moved the commands out of config into the library, so the file to execute must
    // be looked up there.
    const LDrawFile* cached = findFile(CONFIG_NAME);
    if (!cached)
        return;
    // Lets defineColor write to the process-wide tables while the configuration executes.
    m_mainColors = &library().mainColors;
    m_edgeColors = &library().edgeColors;
    LDrawGeometryTable faces;
    LDrawGeometryTable edges;
    // This context has no node and must not reach buildMeshes. Geometry gathered through it is
    // dropped with the local tables.
    LDrawContext context;
    context.importer = this;
    context.faces = &faces;
    context.edges = &edges;
    executeCommands(*cached, context);
    // Work done for the configuration is not charged against the limits of the import that
    // happened to load it.
    m_executed = 0;
    m_gathered = 0;
}

void LDrawImporter::parseFile(std::istream& stream, LDrawFile& file, const std::string& name)
{
    if (!name.empty() && library().files.count(name))
        return;
    LDrawTokenizer tokens(readAll(stream));
    file.name = name;
    // Sections of a library file stay with it; those of the model stay with
    // the import.
    parseText(tokens, file, name.empty() ? m_sections : library().files);
    if (!name.empty()) {
        // The file enters the library only after its whole text is parsed, so an exception leaves
        // no partial entry under its name. Until then only m_parsing shows that it is being read.
        // The caller's object loses its commands here.
        auto copy = std::make_unique<LDrawFile>();
        copy->name = name;
        copy->commands = std::move(file.commands);
        library().files[name] = std::move(copy);
    }
}

void LDrawImporter::parseText(LDrawTokenizer& tokens, LDrawFile& file, FileTable& sections)
{
    // A FILE line switches the target: the lines after it belong to that
    // section, so sections are read one after the other, never nested.
    LDrawFile* target = &file;
    while (!tokens.atEnd()) {
        const std::string typeToken = tokens.readToken();
        if (typeToken.empty())
            break;
        std::unique_ptr<LDrawCommand> command;
        // A word without a leading number also gives 0 and is handled like a type-0 line.
        switch (LDrawTokenizer::toInt(typeToken)) {
        case 0:
            // Without this check a bare "0" would take the first word of the next line as its
            // keyword.
            if (!tokens.restOfLineIsBlank())
                command = parseMeta(tokens, target, sections);
            break;
        case 1:
            command = parseReferencedFile(tokens);
            break;
        case 2:
        case 3:
        case 4: {
            // The type is also the number of points: 2 for a line, 3 for a triangle, 4 for a
            // quadrilateral.
            const int type = LDrawTokenizer::toInt(typeToken);
            std::unique_ptr<LDrawGeometryCommand> geometry;
            if (type == 2)
                geometry = std::make_unique<LDrawLineCommand>();
            else if (type == 3)
                geometry = std::make_unique<LDrawTriangleCommand>();
            else
                geometry = std::make_unique<LDrawQuadrilateralCommand>();
            geometry->color = tokens.readInt();
            for (int i = 0; i < type; ++i)
                geometry->vertices.push_back(tokens.readPoint());
            command = std::move(geometry);
            break;
        }
        case 5: {
            auto optional = std::make_unique<LDrawOptionalLineCommand>();
            optional->color = tokens.readInt();
            // The points are passed over unread, since they are not needed for drawing.
            tokens.readRestOfLine();
            command = std::move(optional);
            break;
        }
        default:
            break;
        }
        // parseMeta may have changed the target, so the command made from a FILE line becomes the
        // first one of the section it opens.
        if (command)
            target->commands.push_back(std::move(command));
    }
}

std::unique_ptr<LDrawCommand> LDrawImporter::parseMeta(LDrawTokenizer& tokens, LDrawFile*& target,
                                                       FileTable& sections)
{
    const std::string word = tokens.readToken();
    if (word == "BFC") {
        const std::string option = tokens.readToken();
        std::string keyword;
        if (option == "NOCERTIFY" || option == "NOCLIP" || option == "INVERTNEXT") {
            keyword = option;
        } else if (option == "CW") {
            keyword = "CERTIFY_CW";
        } else if (option == "CCW") {
            keyword = "CERTIFY_CCW";
        } else if (option == "CERTIFY" || option == "CLIP") {
            // Only a CW on the same line is taken; anything else stays.
            bool clockwise = false;
            // In "CERTIFY CCW" the second word is put back. The loop in parseText then reads it as
            // a word worth 0, finds the rest of the line blank and adds no command, and the
            // keyword is CERTIFY_CCW.
            if (!tokens.restOfLineIsBlank()) {
                const std::size_t mark = tokens.position();
                clockwise = tokens.readToken() == "CW";
                if (!clockwise)
                    tokens.setPosition(mark);
            }
            keyword = (option == "CLIP" ? "CLIP_" : "CERTIFY_") + std::string(clockwise ? "CW" : "CCW");
        }
        return std::make_unique<LDrawMetaCommand>(keyword);
    }
    if (word == "!COLOUR") {
        auto color = std::make_unique<LDrawColorMetaCommand>();
        color->name = tokens.readToken();
        // The reads without a result step over the labels CODE, VALUE and EDGE, so the fields are
        // taken by position. "Red CODE 4 VALUE #FF0000 EDGE #333333" gives the name Red, code 4
        // and the two colour texts; what follows on the line is the extension.
        tokens.readToken();
        color->code = static_cast<std::uint32_t>(tokens.readInt());
        tokens.readToken();
        color->value = tokens.readToken();
        tokens.readToken();
        color->edge = tokens.readToken();
        color->extension = tokens.readRestOfLine();
        color->parseExtension();
        return color;
    }
    if (word == "FILE") {
        // The first FILE line met in an import opens no section: the lines after it stay in the
        // current target and its name is not entered in the table.
        if (m_firstFile) {
            m_firstFile = false;
            return std::make_unique<LDrawCommentMetaCommand>("FILE", tokens.readRestOfLine());
        }
        tokens.skipSpaces();
        const std::string name = tokens.readRestOfLine();
        const std::string key = toLower(name);
        // A section of a name already known is read and dropped.
        if (sections.count(key) || library().files.count(key)) {
            // Dropped lines still need a target that outlives this call, hence a member. Clearing
            // it first keeps repeated duplicates from piling up.
            m_discarded.commands.clear();
            target = &m_discarded;
        } else {
            auto section = std::make_unique<LDrawFile>();
            // The bare pointer stays good after the move below, which hands over ownership but
            // does not move the file itself.
            target = section.get();
            sections[key] = std::move(section);
        }
        return std::make_unique<LDrawCommentMetaCommand>("FILE", name);
    }
    // Not executable, so executeCommands passes over it, though it still counts towards the
    // command limit.
    if (word == "STEP")
        return std::make_unique<LDrawMetaCommand>("STEP", false);
    return std::make_unique<LDrawCommentMetaCommand>("COMMENT", tokens.readRestOfLine());
}

std::unique_ptr<LDrawCommand> LDrawImporter::parseReferencedFile(LDrawTokenizer& tokens)
{
    auto reference = std::make_unique<LDrawReferencedFileCommand>();
    reference->color = tokens.readInt();
    // The order in the text is the position x y z, then the 3x3 part a to i row by row.
    float v[12];
    for (float& value : v)
        value = tokens.readFloat();
    const float x = v[0], y = v[1], z = v[2];
    const float a = v[3], b = v[4], c = v[5], d = v[6], e = v[7], f = v[8], g = v[9], h = v[10], i = v[11];
    // The file's placement in the same (-x, -y, z) frame as its points.
    reference->matrix = quarn::math::Matrix(a, b, -c, -x, d, e, -f, -y, -g, -h, i, z, 0.0f, 0.0f, 0.0f, 1.0f);
    tokens.skipSpaces();
    std::string name = toLower(tokens.readRestOfLine());
    // Drops the text up to the first backslash, so "s\part.dat" is looked up as "part.dat".
    const std::size_t backslash = name.find('\\');
    if (backslash != std::string::npos)
        name.erase(0, backslash + 1);
    reference->fileName = name;
    // The command is kept even if nothing could be loaded. The name is resolved again at
    // execution, so a reference may come before the section that it names.
    loadReferencedFile(name);
    return reference;
}

void LDrawImporter::loadReferencedFile(const std::string& name)
{
    if (name.empty() || m_sections.count(name) || library().files.count(name))
        return;
    // A file being parsed is not in the library yet, so this stack is what stops endless
    // recursion. If a refers to b and b to a, the second a is not opened.
    if (std::find(m_parsing.begin(), m_parsing.end(), name) != m_parsing.end()) {
        QUARN_LOG(LOG_WARNING) << "LDraw file '" << name << "' references itself; reference skipped" << std::endl;
        return;
    }
    // Limits the recursion through parseFile, parseText and parseReferencedFile. A name skipped
    // here is not cached, so a shallower reference can still load it.
    if (m_parsing.size() >= std::size_t(MAX_NESTING)) {
        QUARN_LOG(LOG_WARNING) << "LDraw references nested too deeply at '" << name << "'; skipped" << std::endl;
        return;
    }
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(name);
    if (!asset || !asset->getStream())
        return;
    // The stream reads from the asset's buffer, so the local asset reference has to be held until
    // parsing ends.
    std::istream in(asset->getStream());
    m_parsing.push_back(name);
    try {
        LDrawFile file;
        parseFile(in, file, name);
    } catch (...) {
        m_parsing.pop_back();
        throw;
    }
    m_parsing.pop_back();
}

// Sections of the model come before library files of the same name. Returns null for an unknown
// name.
const LDrawFile* LDrawImporter::findFile(const std::string& name) const
{
    auto section = m_sections.find(name);
    if (section != m_sections.end())
        return section->second.get();
    auto cached = library().files.find(name);
    return cached != library().files.end() ? cached->second.get() : nullptr;
}

void LDrawImporter::executeCommands(const LDrawFile& file, LDrawContext& context)
{
    // The whole list is counted before it runs, comments included, and again for each placement: a
    // file of 50 commands placed 1000 times adds 50000. A sum equal to the limit still passes.
    m_executed += file.commands.size();
    if (m_executed > MAX_EXECUTED_COMMANDS)
        QUARN_THROW(quarn::core::Exception, "LDraw model expands to more than " +
                                                std::to_string(MAX_EXECUTED_COMMANDS) + " commands");
    for (const std::unique_ptr<LDrawCommand>& command : file.commands)
        if (command->isExecutable())
            command->execute(context);
}

void LDrawImporter::gather(std::uint32_t vertices)
{
    // The total runs over the whole import and not per colour or file. Adding before the
    // comparison lets a call that reaches the limit exactly succeed.
    m_gathered += vertices;
    if (m_gathered > MAX_GATHERED_VERTICES)
        QUARN_THROW(quarn::core::Exception, "LDraw model expands to more than " +
                                                std::to_string(MAX_GATHERED_VERTICES) + " vertices");
}

void LDrawImporter::executeReference(const std::string& fileName, LDrawContext& context)
{
    const LDrawFile* file = findFile(fileName);
    if (!file)
        return;
    // Only files still open on the stack are refused, so a part may be placed many times side by
    // side but not inside itself.
    if (std::find(m_executing.begin(), m_executing.end(), file) != m_executing.end()) {
        QUARN_LOG(LOG_WARNING) << "LDraw file '" << fileName << "' references itself; reference skipped"
                               << std::endl;
        return;
    }
    if (m_executing.size() >= std::size_t(MAX_NESTING)) {
        QUARN_LOG(LOG_WARNING) << "LDraw references nested too deeply at '" << fileName << "'; skipped"
                               << std::endl;
        return;
    }
    m_executing.push_back(file);
    try {
        executeCommands(*file, context);
    } catch (...) {
        // Removes the entry on failure too, so the stack matches the files really being executed.
        m_executing.pop_back();
        throw;
    }
    m_executing.pop_back();
}

void LDrawImporter::defineColor(std::int32_t code, quarn::graphics::Shader* main, quarn::graphics::Shader* edge)
{
    if (!m_mainColors || !m_edgeColors)
        return;
    // emplace keeps an existing entry. As an import starts with a copy of the configured tables, a
    // model can add codes through this call but cannot replace configured ones.
    m_mainColors->emplace(code, main);
    m_edgeColors->emplace(code, edge);
}

quarn::graphics::Shader* LDrawImporter::getMainShader(std::int32_t code) const
{
    if (!m_mainColors)
        return nullptr;
    // find is used because operator[] would insert an empty entry for an unknown code. Callers get
    // null for such a code.
    auto found = m_mainColors->find(code);
    return found != m_mainColors->end() ? found->second.get() : nullptr;
}

quarn::graphics::Shader* LDrawImporter::getEdgeShader(std::int32_t code) const
{
    if (!m_edgeColors)
        return nullptr;
    auto found = m_edgeColors->find(code);
    return found != m_edgeColors->end() ? found->second.get() : nullptr;
}

namespace {

// One sub-mesh per colour, its indices running over the colour's own
// vertices.
void addColorSubMeshes(quarn::objects::Mesh& mesh, const LDrawGeometryTable& table, std::uint32_t total,
                       quarn::graphics::IndexBuffer::Type type,
                       const std::function<quarn::graphics::Shader*(std::int32_t)>& shaderOf)
{
    // Index of the colour's first vertex in the shared buffer. With 3 vertices in the first colour
    // and 6 in the second, the sub-meshes use indices 0 to 2 and 3 to 8. This relies on
    // fillVertices walking the table in the same order.
    std::uint32_t first = 0;
    for (const auto& [code, geometry] : table) {
        const std::uint32_t count = std::uint32_t(geometry.positions.size());
        quarn::objects::SubMesh* subMesh = mesh.createSubMesh(shaderOf(code), DisplayBuffer::USAGE_STATIC_DRAW);
        quarn::graphics::IndexBuffer* indices = subMesh->getOrCreateIndexBuffer();
        indices->setPrimitiveType(type);
        // The largest index of the whole mesh is passed, not that of this colour, because later
        // colours start further on. The test keeps 0 - 1 from wrapping round to 4294967295.
        indices->fitIndexSize(total > 0 ? total - 1 : 0);
        indices->setCount(count);
        if (count > 0) {
            quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
            // Read after fitIndexSize, since writeIndex needs the element size that the buffer
            // ended up with.
            const std::uint32_t size = indices->getElementSize();
            for (std::uint32_t i = 0; i < count; ++i)
                quarn::graphics::IndexBuffer::writeIndex(lock.data(), size, i, first + i);
        }
        first += count;
    }
}

// Positions, and normals when the format has them, of every colour in code
// order.
void fillVertices(quarn::graphics::VertexBuffer& vertices, const LDrawGeometryTable& table, std::uint32_t total)
{
    vertices.setCount(total);
    if (total == 0)
        return;
    // The format decides the layout, so the caller must set its flags before this call.
    const VertexFormat& format = vertices.getFormat();
    const std::uint32_t stride = format.getStride();
    const bool normals = format.hasFlag(VertexFormat::VF_NORMAL);
    const std::uint32_t positionOffset = format.getOffset(VertexFormat::SLOT_POSITION);
    const std::uint32_t normalOffset = normals ? format.getOffset(VertexFormat::SLOT_NORMAL) : 0;
    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* data = lock.data();
    // Runs on across colours, while i restarts for each one. Offsets and stride are in bytes,
    // hence the arithmetic on a byte pointer.
    std::size_t vertex = 0;
    for (const auto& [code, geometry] : table) {
        for (std::size_t i = 0; i < geometry.positions.size(); ++i, ++vertex) {
            float* position = reinterpret_cast<float*>(data + vertex * stride + positionOffset);
            position[0] = geometry.positions[i].x;
            position[1] = geometry.positions[i].y;
            position[2] = geometry.positions[i].z;
            // With this flag each position needs a normal at the same index. Edge tables may leave
            // normals empty, as their format has no such slot.
            if (normals) {
                float* normal = reinterpret_cast<float*>(data + vertex * stride + normalOffset);
                normal[0] = geometry.normals[i].x;
                normal[1] = geometry.normals[i].y;
                normal[2] = geometry.normals[i].z;
            }
        }
    }
}

std::uint32_t countVertices(const LDrawGeometryTable& table)
{
    std::size_t total = 0;
    for (const auto& entry : table)
        total += entry.second.positions.size();
    // Checked before narrowing, because vertex counts and indices are 32 bits wide.
    if (total > 0xFFFFFFFFu)
        QUARN_THROW(quarn::core::Exception, "LDraw model has too many vertices");
    return std::uint32_t(total);
}

} // namespace

// Needs a context with a node and both tables. An empty table still gives a mesh, with no vertices
// and no sub-meshes.
void LDrawImporter::buildMeshes(LDrawContext& context)
{
    const float s = m_scale;
    // One transform serves both meshes, so edges stay aligned with the faces. The scale of 0.25
    // turns a length of 20 into 5.
    quarn::graphics::filters::XFormVertexFilter transform(quarn::math::Matrix::scaleMatrix(s, s, s) *
                                                          context.matrix);

    quarn::core::RefPtr<quarn::objects::Mesh> faces(new quarn::objects::Mesh);
    const std::uint32_t faceCount = countVertices(*context.faces);
    quarn::graphics::VertexBuffer* faceVertices = faces->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    faceVertices->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL);
    fillVertices(*faceVertices, *context.faces, faceCount);
    addColorSubMeshes(*faces, *context.faces, faceCount, quarn::graphics::IndexBuffer::TRIANGLE_LIST,
                      [this](std::int32_t code) { return getMainShader(code); });
    // Runs in place after fillVertices has returned and so released its lock on the buffer.
    if (faceCount > 0)
        transform.filter(*faceVertices, *faceVertices);
    context.node->setVisual(faces.get());

    quarn::core::RefPtr<quarn::objects::Mesh> edges(new quarn::objects::Mesh);
    const std::uint32_t edgeCount = countVertices(*context.edges);
    quarn::graphics::VertexBuffer* edgeVertices = edges->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);
    edgeVertices->setFormatFlags(VertexFormat::VF_POSITION);
    fillVertices(*edgeVertices, *context.edges, edgeCount);
    addColorSubMeshes(*edges, *context.edges, edgeCount, quarn::graphics::IndexBuffer::LINE_LIST,
                      [this](std::int32_t code) { return getEdgeShader(code); });
    if (edgeCount > 0)
        transform.filter(*edgeVertices, *edgeVertices);
    // The context's node already shows the faces as its visual, so the edges get a child node of
    // their own.
    quarn::core::RefPtr<quarn::objects::Node> edgeNode(new quarn::objects::Node);
    edgeNode->setVisual(edges.get());
    context.node->addChild(edgeNode.get());
    context.edgeNode = edgeNode.get();
}

} // namespace quarn::import
