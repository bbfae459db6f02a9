/*
 * Collects normals from the visible nodes as line segments in world space and draws them as one
 * visual. addNormals appends to a line batch kept in m_lines; drawImpl then commits the batches,
 * refreshes the mesh and flushes it through the render queue. Vertex normals come out red and face
 * normals blue, unlit because the shader's light state is off.
 */
#include "quarn/modules/fx/normalrenderpass.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/intersectionoctree.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/visuals/vertexaccess.h"

namespace quarn::render {

using quarn::graphics::Color;
using quarn::graphics::VertexAttribute;
using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::visuals::ImmediateModeVisual;

namespace {

const Color VERTEX_NORMAL_COLOR(1.0f, 0.0f, 0.0f, 1.0f);
const Color FACE_NORMAL_COLOR(0.0f, 0.0f, 1.0f, 1.0f);

Vector read(const std::uint8_t* vertex, const quarn::visuals::VertexAccess& access)
{
    float v[3];
    access.read(vertex, v);
    return Vector(v[0], v[1], v[2]);
}

Vector plus(const Vector& a, const Vector& b)
{
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z);
}

} // namespace

NormalRenderPass::NormalRenderPass() : m_lines(new ImmediateModeVisual)
{
    setName("NormalPass");
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader);
    shader->getOrCreateLightState()->setEnabled(false);
    m_lines->setMaterial(shader.get());
}

NormalRenderPass::~NormalRenderPass() = default;

void NormalRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    m_notice.logOnce(getName());
}

// The node must have a visual, which drawImpl tests before calling. A visual without vertices adds
// nothing.
void NormalRenderPass::addNormals(quarn::objects::Node& node)
{
    quarn::objects::Visual* visual = node.getVisual();
    visual->updateMeshIfDirty();
    quarn::graphics::VertexBuffer* vertices = visual->getVertexBuffer();
    if (!vertices || vertices->getVertexCount() == 0)
        return;
    // The nodes share this batch, which works because the line ends are stored in world
    // coordinates.
    if (!m_lines->getLineBatch())
        m_lines->setLineBatch(m_lines->begin(quarn::graphics::PrimitiveTypeContainer::LINE_LIST));
    ImmediateModeVisual::Batch* batch = m_lines->getLineBatch();
    const Matrix& world = node.matrixAbsolute();
    const quarn::graphics::VertexFormat& format = vertices->getFormat();
    const quarn::visuals::VertexAccess positions(format, VertexAttribute::POSITION.getIdentifier());
    const quarn::visuals::VertexAccess normals(format, VertexAttribute::NORMAL.getIdentifier());
    const std::uint32_t stride = format.getStride();
    const std::uint32_t count = vertices->getVertexCount();
    // Positions are kept in node space so that the face loop can use them after the buffer lock
    // has ended.
    std::vector<Vector> points(count);
    {
        quarn::graphics::DisplayBufferLock lock(*vertices, quarn::core::BufferBase::LOCK_READ);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* vertex = lock.data() + std::size_t(i) * stride;
            points[i] = read(vertex, positions);
            // Tested after the position is stored, as the face normals need the positions even
            // when the format has no normals.
            if (!normals.present())
                continue;
            const Vector from = world.multiply3(points[i]);
            m_lines->addVertex(VERTEX_NORMAL_COLOR, from, batch);
            // Two vertices make one line. The normal goes through multiply333 as a direction and
            // is added to the transformed start; it is not normalised here, so its length shows.
            m_lines->addVertex(VERTEX_NORMAL_COLOR, plus(from, world.multiply333(read(vertex, normals))), batch);
        }
    }
    for (const quarn::objects::Triangle& triangle : visual->triangles(false)) {
        // Indices past the vertex count would read beyond points, so such triangles get no line.
        if (triangle.indices[0] >= count || triangle.indices[1] >= count || triangle.indices[2] >= count)
            continue;
        const Vector& a = points[triangle.indices[0]];
        const Vector& b = points[triangle.indices[1]];
        const Vector& c = points[triangle.indices[2]];
        constexpr float THIRD = 0.33333334f;
        // Corners (0, 0, 0), (3, 0, 0) and (0, 3, 0) give (1, 1, 0), where the face normal starts.
        const Vector centroid((a.x + b.x + c.x) * THIRD, (a.y + b.y + c.y) * THIRD, (a.z + b.z + c.z) * THIRD);
        const Vector from = world.multiply3(centroid);
        const Vector normal(triangle.normal[0], triangle.normal[1], triangle.normal[2]);
        m_lines->addVertex(FACE_NORMAL_COLOR, from, batch);
        m_lines->addVertex(FACE_NORMAL_COLOR, plus(from, world.multiply333(normal)), batch);
    }
}

void NormalRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer&, quarn::objects::Camera* camera)
{
    if (!camera)
        return;
    for (quarn::objects::Node* node : visibilitySet.visible())
        if (node->getVisual())
            addNormals(*node);
    for (const auto& batch : m_lines->getBatches())
        m_lines->commit(batch.get());
    // Raised after the commits and before updateMeshIfDirty, so that the mesh is rebuilt with the
    // lines just committed.
    m_lines->raiseFlag(quarn::objects::Visual::FLAG_VERTICES_DIRTY);
    m_lines->notifyChange();
    m_lines->updateMeshIfDirty();

    RenderQueue& queue = renderQueue();
    const Matrix modelView = quarn::graphics::Display::instance().getMatrix(quarn::graphics::Display::MATRIX_MODELVIEW);
    queue.setModelViewMatrix(modelView);
    const Vector eye = camera->getTranslation();
    RenderRequest request;
    // Points at a local, which has to live until the flush below.
    request.viewMatrix = &modelView;
    // This is the squared distance of the camera from the world origin: an eye at (3, 4, 0) gives
    // 25.
    request.distance = eye.x * eye.x + eye.y * eye.y + eye.z * eye.z;
    queue.enqueue(*m_lines, request);
    queue.flush(request);
}

} // namespace quarn::render
