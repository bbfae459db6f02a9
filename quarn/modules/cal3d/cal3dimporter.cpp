/*
 * Builds a renderable mesh from a text configuration that names a skeleton, animations, meshes and
 * materials. ConfigurationReader loads each named part into one core model; importStream then
 * checks the parts, gives the materials their textures, makes a model and lets buildMesh turn its
 * sub-meshes into shaders, index buffers and one shared vertex buffer. The material maps hold raw
 * texture pointers only from assignMaterials to forgetTextures, so buildMesh must run between the
 * two. A part that cannot be loaded throws, and the scene is changed only at the very end.
 */
#include "quarn/modules/cal3d/cal3dimporter.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <cal3d/coreanimation.h>
#include <cal3d/corematerial.h>
#include <cal3d/coremesh.h>
#include <cal3d/coremodel.h>
#include <cal3d/coreskeleton.h>
#include <cal3d/loader.h>
#include <cal3d/model.h>
#include <cal3d/physique.h>
#include <cal3d/renderer.h>

#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/parseexception.h"
#include "quarn/modules/cal3d/cal3dbinarycheck.h"
#include "quarn/modules/cal3d/cal3dbuffer.h"
#include "quarn/modules/cal3d/cal3dcontroller.h"
#include "quarn/modules/cal3d/cal3dexception.h"
#include "quarn/modules/cal3d/cal3dpartcheck.h"
#include "quarn/objects/mesh.h"
#include "quarn/scene/scene.h"

namespace quarn::cal3d {

namespace {

using quarn::graphics::Color;
using quarn::graphics::DisplayBuffer;

// Mesh loading for the display without hardware skinning: Cal3D flips v.
constexpr int LOADING_MODE_SOFTWARE = 2;
constexpr int LOADING_MODE_HARDWARE = 0;

bool hardwareSkinning()
{
    // No back end announces the capability yet; meshes take the software path.
    return quarn::graphics::Display::displayCreated() &&
           quarn::graphics::Display::instance().getCapabilities().reserved;
}

// Call it straight after the failed load, before another Cal3D call replaces the last error; the
// line passed in is that of the failing load.
[[noreturn]] void throwPartError(const std::string& fileName, int line)
{
    quarn::io::ContentException error(lastCal3DError(), QUARN_FILE, line,
                                      "quarn::cal3d::Cal3DImporter::importStream");
    error.setFileName(fileName);
    throw error;
}

// Everything before the first "." of a file name.
std::string partName(const std::string& value)
{
    // A name like walk.v2.caf gives walk; without a dot, find returns npos and the whole name is
    // kept.
    return value.substr(0, value.find('.'));
}

// The part's bytes, walked before Cal3D reads them.
std::istringstream readPart(const std::string& name, Cal3DPartKind kind)
{
    std::string bytes = loadFileToBuffer(name);
    checkBinaryPart(bytes, kind, name);
    return std::istringstream(std::move(bytes));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Closes the renderer when buildMesh is left, also by a throw or by its early return for a model
// without vertices.
struct EndRendering {
    CalRenderer* renderer;
    ~EndRendering() { renderer->endRendering(); }
};

Color toColor(const unsigned char* bytes)
{
    Color color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
    // Bytes 255, 128, 0, 255 become about 1, 0.5, 0, 1. Four zero bytes become opaque black, while
    // a zero alpha beside a colour that is not black stays zero.
    if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0)
        color.a = 1.0f;
    return color;
}

// One configuration read into a core model.
class ConfigurationReader
{
public:
    ConfigurationReader(CalCoreModel& core, int loadingMode) : m_core(core), m_loadingMode(loadingMode) {}

    void read(std::istream& stream)
    {
        std::string line;
        // Every line counts, blank and comment lines too, so the number in a message is the line's
        // place in the file.
        for (int number = 1;; ++number) {
            std::getline(stream, line);
            // A last line without a line feed is not read.
            if (stream.eof())
                return;
            if (stream.fail()) {
                quarn::io::FileReadException error(QUARN_SOURCE_POSITION);
                error.setFileName("Cal3D: Error while reading from the model configuration file");
                throw error;
            }
            readLine(line, number);
        }
    }

    float getScale() const { return m_scale; }
    const std::string& getSkeletonFile() const { return m_skeletonFile; }

private:
    // Splits a line of the form key = value. With two blanks before mesh = body.cmf, the key
    // starts at 2 and ends at 6, the blanks round the equals sign are passed over, and the value
    // is body.cmf. Blanks after the value stay part of it.
    void readLine(const std::string& line, int number)
    {
        std::size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        // getline takes off only the line feed, so in a file with carriage returns an empty line
        // still holds one.
        if (pos == line.size() || line[pos] == '\r' || line[pos] == '\n' || line[pos] == '\0' || line[pos] == '#')
            return;
        const std::size_t keyEnd = line.find_first_of(std::string(" =\t\r\n", 5), pos);
        const std::string key = line.substr(pos, keyEnd == std::string::npos ? std::string::npos : keyEnd - pos);
        pos = keyEnd == std::string::npos ? line.size() : keyEnd;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos == line.size() || line[pos] != '=') {
            quarn::io::ParseException error("Cal3D: Invalid syntax.", QUARN_SOURCE_POSITION);
            error.setLineNumber(number);
            throw error;
        }
        ++pos;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        const std::size_t valueEnd = line.find_first_of("\r\n", pos);
        const std::string value = line.substr(pos, valueEnd == std::string::npos ? std::string::npos : valueEnd - pos);
        readEntry(key, value, number);
    }

    // Parts are loaded as their entries are read: one that fails ends the import, while an unknown
    // key is only logged. A repeated scale or skeleton replaces the earlier one; animations,
    // meshes and materials add up, and their order in the file fixes their numbers.
    void readEntry(const std::string& key, const std::string& value, int number)
    {
        if (key == "scale") {
            m_scale = std::strtof(value.c_str(), nullptr);
        } else if (key == "skeleton") {
            QUARN_LOG(LOG_INFO) << "Loading skeleton '" << value << "'..." << std::endl;
            std::istringstream part = readPart(value, PART_SKELETON);
            CalCoreSkeletonPtr skeleton = CalLoader::loadCoreSkeleton(part);
            if (!skeleton)
                throwPartError(value, __LINE__);
            m_core.setCoreSkeleton(skeleton.get());
            m_skeletonFile = value;
        } else if (key == "animation") {
            QUARN_LOG(LOG_INFO) << "Loading animation '" << value << "'..." << std::endl;
            std::istringstream part = readPart(value, PART_ANIMATION);
            CalCoreAnimationPtr animation = CalLoader::loadCoreAnimation(part, nullptr);
            if (!animation)
                throwPartError(value, __LINE__);
            m_core.addCoreAnimation(animation.get());
            animation->setName(partName(value));
            animation->setFilename(value);
        } else if (key == "mesh") {
            QUARN_LOG(LOG_INFO) << "Loading mesh '" << value << "'..." << std::endl;
            std::istringstream part = readPart(value, PART_MESH);
            // The mode is a setting of the loader as a whole, so it is set before each mesh
            // instead of relying on what an earlier load left.
            CalLoader::setLoadingMode(m_loadingMode);
            CalCoreMeshPtr mesh = CalLoader::loadCoreMesh(part);
            if (!mesh)
                throwPartError(value, __LINE__);
            // Cal3DController compares this name: the mesh from body.cmf is shown, hidden and
            // found as body.
            mesh->setName(partName(value));
            mesh->setFilename(value);
            m_core.addCoreMesh(mesh.get());
        } else if (key == "material") {
            QUARN_LOG(LOG_INFO) << "Loading material '" << value << "'..." << std::endl;
            std::istringstream part = readPart(value, PART_MATERIAL);
            CalCoreMaterialPtr material = CalLoader::loadCoreMaterial(part);
            if (!material)
                throwPartError(value, __LINE__);
            material->setFilename(value);
            m_core.addCoreMaterial(material.get());
        } else {
            QUARN_LOG(LOG_WARNING) << "(" << number << "): Invalid syntax." << std::endl;
        }
    }

    CalCoreModel& m_core;
    int m_loadingMode;
    float m_scale = 1.0f;
    std::string m_skeletonFile;
};

// Materials become threads of set 0; their maps get their textures, which
// the caller keeps alive while the mesh is built.
void assignMaterials(CalCoreModel& core, std::vector<quarn::graphics::TextureRefPtr>& textures)
{
    // Thread k gets material k in set 0, so once buildMesh selects that set, a sub-mesh whose file
    // names material thread 2 gets the third material of the configuration.
    for (int k = 0; k < core.getCoreMaterialCount(); ++k) {
        core.createCoreMaterialThread(k);
        core.setCoreMaterialId(k, 0, k);
    }
    for (int k = 0; k < core.getCoreMaterialCount(); ++k) {
        CalCoreMaterial* material = core.getCoreMaterial(k);
        for (int map = 0; map < material->getMapCount(); ++map) {
            // A missing file or an unknown format costs only that map its texture; other
            // exceptions end the import.
            try {
                quarn::graphics::TextureRefPtr texture =
                    quarn::graphics::Texture::loadFromFileWithFlags(material->getMapFilename(map), 0);
                material->setMapUserData(map, texture.get());
                textures.push_back(texture);
            } catch (const quarn::io::FileNotFoundException& e) {
                QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
            } catch (const quarn::assets::UnknownFileFormatException& e) {
                QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
            }
        }
    }
}

// The textures belong to the shaders once the mesh is built; the maps keep
// no pointer that could outlive them.
void forgetTextures(CalCoreModel& core)
{
    for (int k = 0; k < core.getCoreMaterialCount(); ++k) {
        CalCoreMaterial* material = core.getCoreMaterial(k);
        for (int map = 0; map < material->getMapCount(); ++map)
            material->setMapUserData(map, nullptr);
    }
}

// The selected sub-mesh's material, texture and blending.
void fillShader(CalRenderer& renderer, quarn::graphics::Shader& shader, bool normalize)
{
    unsigned char ambient[4], diffuse[4], specular[4];
    renderer.getAmbientColor(ambient);
    renderer.getDiffuseColor(diffuse);
    renderer.getSpecularColor(specular);
    quarn::graphics::MaterialState* material = shader.getOrCreateMaterialState();
    material->setAmbient(toColor(ambient));
    material->setDiffuse(toColor(diffuse));
    material->setSpecular(toColor(specular));
    material->setShininess(renderer.getShininess());
    // Blending is asked for when the ambient or diffuse alpha is below 255; the specular alpha has
    // no say.
    const bool transparent = ambient[3] != 255 || diffuse[3] != 255;

    // Only the first map is used. Its user data is the Texture pointer that assignMaterials
    // stored, or null when that texture could not be loaded.
    auto* texture = renderer.getMapCount() > 0 ? static_cast<quarn::graphics::Texture*>(renderer.getMapUserData(0))
                                               : nullptr;
    shader.getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    const bool textureAlpha = texture && texture->getPixelBuffer() && texture->getPixelBuffer()->getPixelFormat().hasAlpha();
    if (textureAlpha || transparent) {
        quarn::graphics::AlphaBlendState* blend = shader.getOrCreateAlphaBlendState();
        blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
        blend->setEnabled(true);
        // Writing no depth keeps a see-through surface from hiding what is drawn behind it later.
        shader.getOrCreateDepthBufferState()->setWritable(false);
    }
    // Scaling the scene also scales the normals: at a scale of 2 they would be twice as long and
    // light too strongly unless brought back to length 1.
    if (normalize) {
        if (!shader.getShadeState())
            shader.setShadeState(quarn::graphics::Display::instance().createShadeState());
        shader.getShadeState()->setNormalizeNormals(true);
    }
}

// The selected sub-mesh's faces, offset by the vertices before it.
void fillIndices(CalRenderer& renderer, quarn::graphics::IndexBuffer& indices, std::uint32_t firstVertex)
{
    const int faceCount = renderer.getFaceCount();
    std::vector<CalIndex> faces(std::size_t(faceCount) * 3);
    if (faceCount > 0)
        renderer.getFaces(faces.data());
    indices.setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
    const int vertexCount = renderer.getVertexCount();
    // The greatest index decides the element size, which is settled before the buffer is sized and
    // written. After 65000 vertices, a sub-mesh of 1000 has 65999 as its last index, more than 16
    // bits hold.
    indices.fitIndexSize(firstVertex + std::uint32_t(vertexCount > 0 ? vertexCount - 1 : 0));
    indices.setCount(std::uint32_t(faces.size()));
    if (faces.empty())
        return;
    const std::uint32_t size = indices.getElementSize();
    quarn::graphics::DisplayBufferLock lock(indices, quarn::core::BufferBase::LOCK_WRITE);
    // Cal3D numbers vertices from 0 in each sub-mesh, while all sub-meshes share one vertex
    // buffer: with 100 vertices before it, index 5 is written as 105.
    for (std::size_t i = 0; i < faces.size(); ++i)
        quarn::graphics::IndexBuffer::writeIndex(lock.data(), size, std::uint32_t(i),
                                                 firstVertex + std::uint32_t(faces[i]));
}

} // namespace

const char* Cal3DImporter::extension(unsigned index) const
{
    switch (index) {
    case 0:
        return "cfg";
    case 1:
        return "cal3d";
    default:
        return nullptr;
    }
}

bool Cal3DImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    const bool hardware = hardwareSkinning();
    quarn::objects::MeshRefPtr mesh(new quarn::objects::Mesh);
    // Frees the core model if reading, checking or texture loading throws.
    std::unique_ptr<CalCoreModel, void (*)(CalCoreModel*)> core(new CalCoreModel("model"), &deleteCoreModel);
    ConfigurationReader reader(*core, hardware ? LOADING_MODE_HARDWARE : LOADING_MODE_SOFTWARE);
    reader.read(stream);

    checkParts(*core, reader.getSkeletonFile());
    std::vector<quarn::graphics::TextureRefPtr> textures;
    assignMaterials(*core, textures);
    // From the release until the guard exists no smart pointer frees the core model, so the catch
    // does it by hand.
    CalCoreModel* shared = core.release();
    Cal3DModelGuardRefPtr guard;
    try {
        guard = new Cal3DModelGuard(new CalModel(shared));
    } catch (...) {
        deleteCoreModel(shared);
        throw;
    }
    const float scale = reader.getScale();
    // The scale is set on the scene, not on the vertices, so buildMesh needs to know only whether
    // it differs from 1.
    buildMesh(*guard->getModel(), *mesh, std::fabs(scale - 1.0f) > 1.1920929e-7f, hardware);
    forgetTextures(*shared);

    Cal3DAnimationControllerRefPtr controller(new Cal3DAnimationController(guard.get()));
    // Animation k plays core animation k, in the order of the configuration.
    for (int k = 0; k < shared->getCoreAnimationCount(); ++k)
        controller->addAnimation(new Cal3DAnimation(guard.get(), k));
    mesh->addController(controller.get());
    scene.setVisual(mesh.get());
    scene.setScaleXYZ(scale, scale, scale);
    return true;
}

// Goes over the sub-meshes twice in the same order. The first pass makes shaders and index buffers
// and adds up the vertices; the second writes the vertices. The index offsets count on the second
// pass placing the sub-meshes just as the first counted them.
void Cal3DImporter::buildMesh(CalModel& model, quarn::objects::Mesh& mesh, bool normalize, bool hardware)
{
    CalCoreModel* core = model.getCoreModel();
    for (int i = 0; core && i < core->getCoreMeshCount(); ++i)
        model.attachMesh(i);
    model.setMaterialSet(0);
    mesh.clearSubMeshes();
    model.getPhysique()->setNormalization(false);
    // A step of 0 puts the model in its starting pose, so there are vertices to read.
    if (core)
        model.update(0.0f);
    CalRenderer* renderer = model.getRenderer();
    if (!renderer->beginRendering())
        QUARN_THROW(quarn::core::Exception, lastCal3DError());
    EndRendering end{renderer};

    std::uint32_t vertexCount = 0;
    int mapCount = 0;
    for (int i = 0; i < renderer->getMeshCount(); ++i) {
        for (int j = 0; j < renderer->getSubmeshCount(i); ++j) {
            quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader);
            // Created before the selection is tried, so a sub-mesh that cannot be selected still
            // keeps its place in the list.
            quarn::objects::SubMesh* subMesh = mesh.createSubMesh(shader.get(), DisplayBuffer::USAGE_STATIC_DRAW);
            subMesh->getIndexBuffer()->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
            if (!renderer->selectMeshSubmesh(i, j))
                continue;
            fillShader(*renderer, *shader, normalize);
            const int vertices = renderer->getVertexCount();
            // All vertices share one format, which needs room for the largest map count: with
            // sub-meshes of one and two maps, every vertex gets two pairs of texture coordinates.
            if (vertices > 0 && renderer->getMapCount() > mapCount)
                mapCount = renderer->getMapCount();
            fillIndices(*renderer, *subMesh->getIndexBuffer(), vertexCount);
            vertexCount += std::uint32_t(vertices);
        }
    }
    // The mesh then gets no vertex buffer, and the controller's refreshMesh returns early for it.
    if (vertexCount == 0)
        return;

    // The hardware path would mark the texture coordinates for the skinning
    // program; without it the layout is the same.
    (void)hardware;
    quarn::graphics::VertexBufferRefPtr buffer(
        quarn::graphics::Display::instance().createVertexBuffer(DisplayBuffer::USAGE_STREAM_DRAW));
    using quarn::graphics::VertexFormat;
    // Cal3D packs position, normal and texture coordinates without gaps, and the format must
    // match: one map makes 3 + 3 + 2 floats, 32 bytes.
    buffer->setFormatFlags(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL |
                           VertexFormat::textureCountFlags(std::uint32_t(mapCount)));
    buffer->setCount(vertexCount);
    mesh.setVertexBuffer(buffer.get());
    const std::size_t stride = buffer->getFormat().getStride();
    quarn::graphics::DisplayBufferLock lock(*buffer, quarn::core::BufferBase::LOCK_WRITE);
    std::uint8_t* out = lock.data();
    for (int i = 0; i < renderer->getMeshCount(); ++i) {
        for (int j = 0; j < renderer->getSubmeshCount(i); ++j) {
            if (!renderer->selectMeshSubmesh(i, j))
                continue;
            // A negative result is Cal3D's sign of failure; otherwise it is the number of vertices
            // written, after which the next sub-mesh starts.
            const int written = renderer->getVerticesNormalsAndTexCoords(reinterpret_cast<float*>(out), mapCount);
            if (written < 0)
                QUARN_THROW(quarn::core::Exception, lastCal3DError());
            out += std::size_t(written) * stride;
        }
    }
}

} // namespace quarn::cal3d
