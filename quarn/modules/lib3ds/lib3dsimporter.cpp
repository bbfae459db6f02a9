/*
 * Builds scene nodes, meshes, shaders and keyframers from a 3DS file. The stream is first checked
 * by isSound3ds and only then parsed by lib3ds; createNodes walks the parsed tree and makes the
 * objects, and attachKeyframers walks it again to add the tracks and camera targets. The two walks
 * are tied together by a map from node id to node, so ids have to be unique by the end of the
 * first. Shaders are shared between meshes through m_materialCache, whose keys are addresses
 * inside the parsed file.
 */
#include "quarn/graphics/referencedtexture.h"
#include "quarn/modules/lib3ds/lib3dsimporter.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <lib3ds/matrix.h>

#include "quarn/assets/assetname.h"
#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/shadestate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/io/ioexception.h"
#include "quarn/math/matrix.h"
#include "quarn/modules/lib3ds/chunkcheck3ds.h"
#include "quarn/modules/lib3ds/lib3dskeyframes.h"
#include "quarn/modules/lib3ds/lib3dsshim.h"
#include "quarn/objects/camera.h"
#include "quarn/threads/task.h"
#include "quarn/objects/light.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/scene/scene.h"
#include "quarn/visuals/meshnormalizer.h"

namespace quarn::lib3ds {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Color;
using quarn::graphics::DisplayBuffer;
using quarn::graphics::RenderState;
using quarn::graphics::TextureUnit;
using quarn::objects::Node;
using NodeRefPtr = quarn::core::RefPtr<Node>;

namespace {

// Frees the parsed file on every way out of importStream, exceptions included.
struct FileDeleter
{
    void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};
struct IoDeleter
{
    void operator()(Lib3dsIo* io) const { lib3ds_io_free(io); }
};

// Reads the rest of the stream and checks its chunk tree; the stream is put
// back where it was. Anything but a sound tree is not given to lib3ds.
bool isSound3ds(std::istream& stream)
{
    // A stream that cannot tell its position cannot be rewound for lib3ds either, so it is refused
    // at once.
    const std::streampos start = stream.tellg();
    if (start < 0)
        return false;
    std::uint8_t head[6];
    // Six bytes are enough to turn away other formats, without loading the whole file and without
    // a warning in the log.
    const bool headRead = bool(stream.read(reinterpret_cast<char*>(head), sizeof head));
    if (!headRead || !looksLike3ds(head, sizeof head)) {
        // A short read leaves the fail bit set, and seekg does nothing on a failed stream, so the
        // state is cleared first.
        stream.clear();
        stream.seekg(start);
        return false;
    }
    stream.seekg(0, std::ios::end);
    // The size counts from the starting position, because the 3DS data need not begin at the start
    // of the stream.
    const std::streamoff size = stream.tellg() - start;
    stream.seekg(start);
    std::vector<std::uint8_t> bytes(size > 0 ? std::size_t(size) : 0);
    stream.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // Taken before clear() wipes the outcome of the read.
    const bool complete = !stream.fail();
    stream.clear();
    stream.seekg(start);
    const char* problem = complete ? checkChunks3ds(bytes.data(), bytes.size()) : "short read";
    if (*problem) {
        QUARN_LOG(LOG_WARNING) << "3DS file not read: " << problem << "!" << std::endl;
        return false;
    }
    return true;
}

// 3DS is Z-up, the engine Y-up.
void toYUp(const float* v, float* out)
{
    // For example (1, 2, 3) becomes (1, 3, -2). The two arrays must be different: out[1] is
    // written before v[1] is read.
    out[0] = v[0];
    out[1] = v[2];
    out[2] = -v[1];
}

float clamp01(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }

// The inverse of the mesh matrix, or the identity with a warning when the
// matrix has none: its vertices are then kept where the file put them
// rather than turned into NaN.
void inverseMeshMatrix(const Lib3dsMesh& mesh, Lib3dsMatrix inverse)
{
    // lib3ds inverts in place, so it works on a copy and the mesh keeps its own matrix.
    std::memcpy(inverse, mesh.matrix, sizeof(Lib3dsMatrix));
    bool usable = lib3ds_matrix_inv(inverse) != LIB3DS_FALSE;
    // An inversion reported as successful may still hold infinities or NaN for a nearly singular
    // matrix, so each element is tested as well.
    for (int i = 0; i < 16 && usable; ++i)
        usable = std::isfinite(inverse[i / 4][i % 4]);
    if (!usable) {
        QUARN_LOG(LOG_WARNING) << "3DS mesh with a singular matrix: its vertices are used untransformed!"
                               << std::endl;
        lib3ds_matrix_identity(inverse);
    }
}

// Scales the vector to length one. A vector shorter than 1e-5 has no usable direction and becomes
// the unit vector of its largest signed component, the earlier axis winning ties: (0, 0, 0) gives
// (1, 0, 0).
void normalise(float* n)
{
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length >= 1e-5f) {
        for (int i = 0; i < 3; ++i)
            n[i] /= length;
        return;
    }
    const int axis = (n[0] >= n[1] && n[0] >= n[2]) ? 0 : n[1] >= n[2] ? 1 : 2;
    n[0] = n[1] = n[2] = 0.0f;
    n[axis] = 1.0f;
}

// Writes one vertex per face corner, without sharing, because each corner has its own normal.
// Vertex 3 * f + k is corner k of face f; createMeshNode computes its indices from this numbering.
// A vertex is six floats, or eight with texture coordinates.
void fillVertices(Lib3dsMesh& mesh, const Lib3dsMatrix inverse, const float* pivot,
                  quarn::graphics::VertexBuffer& vertices)
{
    using quarn::graphics::VertexFormat;
    const bool texels = mesh.texels > 0;
    const std::uint32_t corners = mesh.faces * 3;
    vertices.setSizeInBytes(0);
    vertices.setFormat(VertexFormat(VertexFormat::VF_POSITION | VertexFormat::VF_NORMAL |
                                    (texels ? VertexFormat::textureCountFlags(1) : 0u)));
    vertices.setCount(corners);
    if (corners == 0)
        return;

    // Points are transformed once each beforehand, since several corners usually use the same
    // point.
    std::vector<float> local(std::size_t(mesh.points) * 3);
    for (Lib3dsDword v = 0; v < mesh.points; ++v) {
        const float* p = mesh.pointL[v].pos;
        // Points are row vectors here: the translation sits in row 3 of the matrix and is added
        // unscaled.
        for (int i = 0; i < 3; ++i)
            local[3 * v + i] = p[0] * inverse[0][i] + p[1] * inverse[1][i] + p[2] * inverse[2][i] + inverse[3][i];
    }
    const std::vector<float> normals = shim::cornerNormals(mesh);

    quarn::graphics::DisplayBufferLock lock(vertices, quarn::core::BufferBase::LOCK_WRITE);
    float* out = lock.as<float>();
    for (std::uint32_t corner = 0; corner < corners; ++corner) {
        // Corner 7 is corner 1 of face 2. Indexing local by this point relies on the chunk check,
        // which compares face indices with the point count.
        const Lib3dsWord point = mesh.faceL[corner / 3].points[corner % 3];
        // The pivot is given in the file's axes, so it is subtracted before the turn to Y-up.
        const float moved[3] = {local[3 * point] - pivot[0], local[3 * point + 1] - pivot[1],
                                local[3 * point + 2] - pivot[2]};
        toYUp(moved, out);
        const float* n = &normals[3 * corner];
        float turned[3];
        // Normals are directions, so the translation row is left out. The matrix may scale them,
        // which is why they are normalised afterwards.
        for (int i = 0; i < 3; ++i)
            turned[i] = n[0] * inverse[0][i] + n[1] * inverse[1][i] + n[2] * inverse[2][i];
        normalise(turned);
        toYUp(turned, out + 3);
        out += 6;
        if (texels) {
            // A mesh may list fewer texels than points; the rest get (0, 0).
            const bool has = point < mesh.texels;
            out[0] = has ? mesh.texelL[point][0] : 0.0f;
            out[1] = has ? mesh.texelL[point][1] : 0.0f;
            out += 2;
        }
    }
}

// Puts one texture map into a texture unit of the shader. It has to run after the material's own
// blending is set up, because it adapts the blend state it finds.
void applyTextureMap(quarn::graphics::Shader& shader, std::uint32_t unit, const Lib3dsTextureMap& map)
{
    quarn::graphics::TextureState* textures = shader.getOrCreateTextureState();
    // The name is a fixed array, so the length search is bounded by its size.
    const std::string name(map.name, strnlen(map.name, sizeof map.name));
    if (!name.empty()) {
        const quarn::graphics::TextureRefPtr texture = quarn::graphics::loadReferencedTexture(name);
        textures->setTexture(unit, texture);
        // A texture with an alpha channel turns blending on even for a material that is itself
        // opaque.
        if (texture && texture->getPixelBuffer() && texture->getPixelBuffer()->getPixelFormat().hasAlpha()) {
            AlphaBlendState* blend = shader.getOrCreateAlphaBlendState();
            blend->setEnabled(true);
            blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
            // Only the zero factor is replaced, so an additive material keeps BLEND_ONE as its
            // destination.
            if (blend->getDestinationFactor() == AlphaBlendState::BLEND_ZERO)
                blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
        }
    }
    // Matrix and wrap mode are set even when the map has no name. With scale 2 and offset 0.5, a
    // coordinate of 0.25 is meant to become 1.0.
    quarn::math::Matrix matrix;
    matrix(0, 0) = map.scale[0];
    matrix(1, 1) = map.scale[1];
    matrix(0, 3) = map.offset[0];
    matrix(1, 3) = map.offset[1];
    textures->setMatrix(unit, matrix);
    textures->setWrap(unit, (map.flags & LIB3DS_NO_TILE) ? TextureUnit::WRAP_CLAMP_TO_EDGE : TextureUnit::WRAP_REPEAT);
}

} // namespace

Lib3dsImporter::~Lib3dsImporter() { m_materialCache.clear(); }

bool Lib3dsImporter::importStream(std::istream& stream, quarn::scene::Scene& scene)
{
    if (!isSound3ds(stream))
        return false;
    std::unique_ptr<Lib3dsFile, FileDeleter> file(lib3ds_file_new());
    {
        // The inner block frees the stream adapter as soon as the file is parsed; the nodes are
        // built from memory alone.
        std::unique_ptr<Lib3dsIo, IoDeleter> io(shim::newStreamIo(stream));
        if (!io || !lib3ds_file_read(file.get(), io.get()))
            return false;
    }
    // lib3ds' own evaluation of the tracks is not called: nothing here reads
    // its results, and it dereferences null on some key lists of broken
    // files. The keyframers below evaluate the tracks instead.

    // Each node and each material is one step of the progress.
    quarn::threads::HeavyTask& progress = getProgressTask();
    progress.restartProgress(std::uint32_t(countNodes(file->nodes) + shim::MaterialTable(*file).size()));

    // The keys are material addresses of one parsed file. Another file could reuse an address and
    // would then get the wrong shader.
    m_materialCache.clear();
    NodeMap nodes;
    createNodes(*file, file->nodes, scene, nodes);
    // Materials that no face uses are never counted off, so the progress is moved to its end here.
    progress.setProgressDone(progress.getProgressTotal());
    // A second pass is needed because a camera's target may stand later in the tree than the
    // camera.
    attachKeyframers(*file, file->nodes, nodes);
    scene.update(0.0, 0.0);
    return true;
}

// Walks siblings in a loop and children by recursion, adding each node to its parent before its
// own children are made.
void Lib3dsImporter::createNodes(Lib3dsFile& file, Lib3dsNode* first, Node& parent, NodeMap& nodes)
{
    for (Lib3dsNode* source = first; source; source = source->next) {
        const NodeRefPtr node = createNode(file, *source);
        if (node) {
            parent.addChild(node.get());
            if (nodes.count(source->node_id)) {
                QUARN_LOG(LOG_WARNING) << "Non-unique IDs in 3DS file!" << std::endl;
                std::uint16_t id = 1;
                // The duplicate gets the lowest free id from 1 upwards, so a second node 5 may
                // become 1. A later node that really has id 1 then counts as a duplicate and is
                // renumbered too.
                while (nodes.count(id) && id != 0xFFFF)
                    ++id;
                // The new id is written into the parsed file because attachKeyframers looks nodes
                // up by it.
                source->node_id = id;
            }
            nodes[source->node_id] = node.get();
        }
        // Counted for nodes that make nothing as well, to match countNodes.
        advanceProgress();
        // Children of a node that makes none go to the nearest made ancestor.
        createNodes(file, source->childs, node ? *node : parent, nodes);
    }
}

// Counts the node, its following siblings and all their descendants; null gives 0.
std::size_t Lib3dsImporter::countNodes(const Lib3dsNode* first)
{
    std::size_t count = 0;
    for (const Lib3dsNode* node = first; node; node = node->next)
        count += 1 + countNodes(node->childs);
    return count;
}

void Lib3dsImporter::advanceProgress()
{
    quarn::threads::HeavyTask& progress = getProgressTask();
    // The test keeps the count from running past the total.
    if (progress.getProgressDone() < progress.getProgressTotal())
        progress.setProgressDone(progress.getProgressDone() + 1);
}

// Makes the engine object for one file node, or null for a kind it does not handle and for a mesh
// instance whose mesh is missing. The caller copes with null by passing the children on to an
// ancestor.
NodeRefPtr Lib3dsImporter::createNode(Lib3dsFile& file, Lib3dsNode& source)
{
    NodeRefPtr node;
    switch (shim::nodeType(file, source)) {
    case shim::NODE_MESH_INSTANCE:
        // A dummy has no geometry, but it becomes a plain node so that its children and tracks
        // have something to hang on.
        if (std::strcmp(source.name, "$$$DUMMY") != 0)
            return createMeshNode(file, source);
        node = new Node;
        break;
    case shim::NODE_CAMERA:
        node = new quarn::objects::Camera;
        break;
    case shim::NODE_OMNILIGHT:
    case shim::NODE_SPOTLIGHT: {
        quarn::core::RefPtr<quarn::objects::Light> light = new quarn::objects::Light;
        light->setType(shim::nodeType(file, source) == shim::NODE_SPOTLIGHT ? quarn::objects::Light::SPOT
                                                                           : quarn::objects::Light::OMNI);
        // Lights arrive switched off; enabling them is left to the user of the scene.
        light->setEnabled(false);
        node = light;
        break;
    }
    // Targets need real nodes: their position tracks move them, and a camera is pointed at its
    // target node.
    case shim::NODE_CAMERA_TARGET:
    case shim::NODE_SPOTLIGHT_TARGET:
        node = new Node;
        break;
    default:
        return nullptr;
    }
    node->setName(std::string(source.name, strnlen(source.name, sizeof source.name)));
    return node;
}

// Makes a node with its own mesh for one instance. Vertices are not shared between instances of
// the same mesh, since the pivot subtracted from them belongs to the node.
NodeRefPtr Lib3dsImporter::createMeshNode(Lib3dsFile& file, Lib3dsNode& source)
{
    Lib3dsMesh* mesh = lib3ds_file_mesh_by_name(&file, source.name);
    if (!mesh)
        return nullptr;
    NodeRefPtr node = new Node;
    node->setName(std::string(source.name, strnlen(source.name, sizeof source.name)));
    quarn::core::RefPtr<quarn::objects::Mesh> visual = new quarn::objects::Mesh;
    node->setVisual(visual.get());
    quarn::graphics::VertexBuffer* vertices = visual->getOrCreateVertexBuffer(DisplayBuffer::USAGE_STATIC_DRAW);

    Lib3dsMatrix inverse;
    inverseMeshMatrix(*mesh, inverse);
    fillVertices(*mesh, inverse, source.data.object.pivot, *vertices);

    // One sub-mesh per material in material order, then one for the faces
    // without a known material.
    const shim::MaterialTable materials(file);
    // With two materials there are three buckets, and a face whose index is -1 lands in bucket 2.
    std::vector<std::vector<std::uint32_t>> buckets(materials.size() + 1);
    for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
        const int index = materials.indexOf(mesh->faceL[f]);
        buckets[index < 0 ? materials.size() : std::size_t(index)].push_back(f);
    }
    // Up to 21845 faces give 65535 corners and fit 16-bit indices; one face more makes 65538 and
    // needs 32 bits.
    const std::uint32_t indexSize = mesh->faces * 3 <= 65535 ? 2 : 4;
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        // Skipping empty buckets also means that shaderOf is not called for materials this mesh
        // does not use.
        if (buckets[b].empty())
            continue;
        quarn::graphics::ShaderRefPtr shader =
            b < materials.size() ? shaderOf(*materials.at(b)) : new quarn::graphics::Shader;
        quarn::objects::SubMesh* subMesh = visual->createSubMesh(shader.get(), DisplayBuffer::USAGE_STATIC_DRAW);
        quarn::graphics::IndexBuffer* indices = subMesh->getIndexBuffer();
        indices->setSizeInBytes(0);
        indices->setElementSize(indexSize);
        indices->setPrimitiveType(quarn::graphics::IndexBuffer::TRIANGLE_LIST);
        indices->setCount(std::uint32_t(buckets[b].size() * 3));
        quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_WRITE);
        std::uint32_t position = 0;
        // Indices refer to the vertices of the whole mesh, not of the bucket: face 4 writes 12, 13
        // and 14 wherever it stands in its bucket.
        for (const std::uint32_t f : buckets[b])
            for (std::uint32_t k = 0; k < 3; ++k)
                quarn::graphics::IndexBuffer::writeIndex(lock.data(), indexSize, position++, 3 * f + k);
    }
    // Applied to the finished mesh, after all vertices and indices are written and their locks are
    // gone.
    quarn::core::RefPtr<quarn::visuals::MeshNormalizer> normalizer = new quarn::visuals::MeshNormalizer;
    normalizer->apply(*visual);
    return node;
}

// Returns the shader of a material, building it on first use. The cache holds a reference, so the
// plain pointer stays usable at least until the cache is cleared.
quarn::graphics::Shader* Lib3dsImporter::shaderOf(Lib3dsMaterial& material)
{
    // This is a reference into the map: assigning to it below is what stores the new shader.
    quarn::graphics::ShaderRefPtr& cached = m_materialCache[&material];
    if (cached)
        return cached.get();
    cached = new quarn::graphics::Shader;
    quarn::graphics::Shader& shader = *cached;
    shader.setName(std::string(material.name, strnlen(material.name, sizeof material.name)));

    Color ambient(material.ambient[0], material.ambient[1], material.ambient[2]);
    Color diffuse(material.diffuse[0], material.diffuse[1], material.diffuse[2]);
    Color specular(clamp01(material.specular[0] * material.shin_strength),
                   clamp01(material.specular[1] * material.shin_strength),
                   clamp01(material.specular[2] * material.shin_strength));

    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    AlphaBlendState* blend = display.createAlphaBlendState();
    // A transparency of 0.25 gives an alpha of 0.75. Only the factors are chosen here; the loop
    // over the colours below switches blending on.
    if (material.transparency > 0.0f) {
        ambient.a = diffuse.a = specular.a = 1.0f - material.transparency;
        blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
        blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);
    }
    // Comes after the transparency so that its destination factor wins; a transparent additive
    // material keeps the source alpha factor.
    if (material.additive) {
        blend->setEnabled(true);
        blend->setDestinationFactor(AlphaBlendState::BLEND_ONE);
    }
    // The tolerance is the float epsilon, so an alpha that differs from one only by rounding does
    // not turn blending on.
    for (const Color* c : {&ambient, &diffuse, &specular})
        if (std::fabs(c->a - 1.0f) > 1.1920929e-7f)
            blend->setEnabled(true);
    // Stored before the texture maps are applied, which fetch this state from the shader and may
    // change it.
    shader.setRenderStateSlot(blend, RenderState::ID_ALPHA_BLEND);

    quarn::graphics::MaterialState* state = display.createMaterialState();
    state->setAmbient(ambient);
    state->setDiffuse(diffuse);
    state->setSpecular(specular);
    // The file's range of 0 to 1 is stretched to 0 to 128, so 0.5 becomes 64.
    state->setShininess(clamp01(material.shininess) * 128.0f);
    shader.setRenderStateSlot(state, RenderState::ID_MATERIAL);

    if (material.two_sided) {
        quarn::graphics::CullState* cull = display.createCullState();
        cull->setMode(quarn::graphics::CullState::CULL_NONE);
        shader.setRenderStateSlot(cull, RenderState::ID_CULL);
    }
    if (material.shading == LIB3DS_WIRE_FRAME) {
        quarn::graphics::FillState* fill = display.createFillState();
        fill->setMode(quarn::graphics::FillState::FILL_WIREFRAME);
        shader.setRenderStateSlot(fill, RenderState::ID_FILL);
    } else if (material.shading == LIB3DS_FLAT) {
        quarn::graphics::ShadeState* shade = display.createShadeState();
        shade->setMode(quarn::graphics::ShadeState::SHADE_FLAT);
        shader.setRenderStateSlot(shade, RenderState::ID_SHADE);
    }
    applyTextureMap(shader, 0, material.texture1_map);
    applyTextureMap(shader, 1, material.reflection_map);
    // Asked last, because a texture with alpha may just have made the shader transparent.
    // Transparent surfaces do not write depth, so they cannot hide what is drawn behind them
    // later.
    if (shader.isTransparent())
        shader.getOrCreateDepthBufferState()->setWritable(false);
    // Reached once per material, as later calls return the cached shader above.
    advanceProgress();
    return cached.get();
}

// Adds tracks to the nodes made by createNodes, walking the same tree. Sources without an entry in
// the map are passed over, but their children are still visited.
void Lib3dsImporter::attachKeyframers(Lib3dsFile& file, Lib3dsNode* first, const NodeMap& nodes)
{
    for (Lib3dsNode* source = first; source; source = source->next) {
        const auto found = nodes.find(source->node_id);
        if (found != nodes.end()) {
            Node& node = *found->second;
            // The same type test chose the class of the node in createNode, and the cast to Camera
            // below depends on that.
            switch (shim::nodeType(file, *source)) {
            case shim::NODE_MESH_INSTANCE:
                keyframes::attachTranslation(node, source->data.object.pos_track);
                keyframes::attachScale(node, source->data.object.scl_track);
                keyframes::attachRotation(node, source->data.object.rot_track);
                break;
            case shim::NODE_CAMERA: {
                keyframes::attachTranslation(node, source->data.camera.pos_track);
                keyframes::attachFov(node, source->data.camera.fov_track);
                // A camera and its target share one name in the file, so the search is narrowed to
                // target nodes. If none is found, or it has no engine node, the camera gets no
                // target.
                const Lib3dsNode* target = lib3ds_file_node_by_name(&file, source->name, LIB3DS_TARGET_NODE);
                const auto targetNode = target ? nodes.find(target->node_id) : nodes.end();
                if (targetNode != nodes.end())
                    static_cast<quarn::objects::Camera&>(node).setTarget(targetNode->second);
                break;
            }
            case shim::NODE_OMNILIGHT:
            case shim::NODE_SPOTLIGHT:
                keyframes::attachTranslation(node, source->data.light.pos_track);
                break;
            case shim::NODE_CAMERA_TARGET:
                keyframes::attachTranslation(node, source->data.target.pos_track);
                break;
            case shim::NODE_SPOTLIGHT_TARGET:
                keyframes::attachTranslation(node, source->data.spot.pos_track);
                break;
            default:
                break;
            }
        }
        attachKeyframers(file, source->childs, nodes);
    }
}

} // namespace quarn::lib3ds
