/*
 * Darkens shadowed pixels by counting shadow-volume faces in the stencil buffer. For each light
 * and caster, drawImpl draws the volume twice, adding for front faces and subtracting for back
 * faces, and then blends one dark quad where the count is not zero. The depth buffer must already
 * hold the scene and the stencil buffer must start at zero, as neither is prepared here. OpenGL
 * state is saved at the first caster only, so without casters or lights nothing is touched.
 */
#include "quarn/modules/fx/shadows/stencilshadowpass.h"

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/modules/fx/shadows/shadowcastervisitor.h"
#include "quarn/modules/fx/shadows/stencilglfunctions.h"
#include "quarn/objects/light.h"
#include "quarn/objects/submesh.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::fx {

using quarn::graphics::Display;
using quarn::math::Matrix;

namespace {

// Pops the attribute groups and gives the current colour back once the
// volumes changed the state, on every way out.
class AttributeScope
{
public:
    explicit AttributeScope(StencilGLFunctions& gl) : m_gl(gl) {}
    AttributeScope(const AttributeScope&) = delete;
    AttributeScope& operator=(const AttributeScope&) = delete;
    ~AttributeScope()
    {
        if (!m_pushed)
            return;
        m_gl.popAttrib();
        // The current colour is not among the pushed groups, so popAttrib would leave the quad's
        // colour in place. White is set whatever the colour was before.
        m_gl.color4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    bool pushed() const { return m_pushed; }

    // Saves the state the volumes change and sets it up for counting.
    void begin()
    {
        m_gl.pushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                        GL_POLYGON_BIT);
        m_pushed = true;
        m_gl.enable(GL_STENCIL_TEST);
        m_gl.enable(GL_CULL_FACE);
        // The volumes may change only the stencil. If they wrote depth, they would disturb the
        // depth test of the volumes after them.
        m_gl.colorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        m_gl.depthMask(GL_FALSE);
        m_gl.disable(GL_LIGHTING);
        m_gl.depthFunc(GL_LEQUAL);
        // The stencil test lets every fragment through, which leaves the depth test alone to
        // decide whether the count changes.
        m_gl.stencilFunc(GL_ALWAYS, 1, ~0u);
        m_gl.polygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }

private:
    StencilGLFunctions& m_gl;
    bool m_pushed = false;
};

// Draws the volume of the caster's visual, or of its occluder, for the light.
void drawVolume(quarn::objects::Node& node, quarn::objects::Light& light)
{
    // Not tested for null: isShadowCaster has already turned away nodes without a visual.
    quarn::objects::Visual* visual = node.getVisual();
    quarn::objects::Visual* occluder = visual->getOccluder();
    (occluder ? occluder : visual)->updateShadowVolume(&node, &light);
}

} // namespace

StencilShadowPass::StencilShadowPass() : m_quad(new quarn::objects::Grid)
{
    m_quad->setSize(2.0f, 2.0f);
    m_quad->updateMeshIfDirty();
}

StencilShadowPass::~StencilShadowPass() = default;

void StencilShadowPass::compile(quarn::render::backend::CommandList& commands)
{
    if (!m_compiledWarningLogged) {
        m_compiledWarningLogged = true;
        QUARN_LOG(LOG_WARNING) << "StencilShadowPass '" << getName() << "': compiled, it draws no shadows"
                               << std::endl;
    }
    RenderPass::compile(commands);
}

void StencilShadowPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer& renderer,
                                 quarn::objects::Camera*)
{
    StencilGLFunctions& gl = stencilGL();
    Display& display = Display::instance();
    AttributeScope attributes(gl);
    for (quarn::objects::Light* light : renderer.getLights()) {
        for (quarn::objects::Node* node : renderer.visibilitySet().all()) {
            if (!isShadowCaster(*node))
                continue;
            if (!attributes.pushed())
                attributes.begin();
            quarn::render::MatrixScope modelView(display, {Display::MATRIX_MODELVIEW});
            display.multMatrix(Display::MATRIX_MODELVIEW, node->matrixAbsolute());
            gl.cullFace(GL_BACK);
            // Counts where the depth test passes. A surface inside the volume has the front face
            // before it and the back face behind it, giving 1; one beyond the volume gets +1 and
            // -1, giving 0. Front faces go first because GL_DECR stops at 0: a decrement done too
            // early would be lost and leave a false 1.
            gl.stencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            drawVolume(*node, *light);
            gl.cullFace(GL_FRONT);
            gl.stencilOp(GL_KEEP, GL_KEEP, GL_DECR);
            drawVolume(*node, *light);
        }
    }
    if (!attributes.pushed())
        return;
    quarn::render::MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    Matrix flip;
    flip.elements[5] = -1.0f;
    flip.elements[10] = -1.0f;
    display.loadMatrix(Display::MATRIX_PROJECTION, flip);
    display.loadMatrix(Display::MATRIX_MODELVIEW, Matrix::IDENTITY);
    gl.disable(GL_CULL_FACE);
    gl.disable(GL_POLYGON_OFFSET_FILL);
    gl.colorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Any count other than 0 passes, so a pixel in several shadows is still darkened just once.
    gl.stencilFunc(GL_NOTEQUAL, 0, ~0u);
    gl.stencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    // Black at alpha 0.4 leaves 0.6 of the pixel: a channel of 0.5 becomes 0.3.
    gl.color4f(0.0f, 0.0f, 0.0f, 0.4f);
    gl.enable(GL_BLEND);
    gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawQuad();
}

void StencilShadowPass::drawQuad()
{
    quarn::graphics::VertexBuffer* vertices = m_quad->getVertexBuffer();
    if (!vertices || m_quad->getSubMeshes().empty())
        return;
    // The buffer is compiled at the first draw and reused from then on.
    if (!vertices->isCompiled())
        vertices->compile(nullptr);
    quarn::graphics::IndexBuffer* indices = m_quad->getSubMeshes().front()->getIndexBuffer();
    // Without an index buffer the count falls back to the number of vertices.
    const auto count = static_cast<std::int32_t>(indices ? indices->getIndexCount() : vertices->getVertexCount());
    vertices->bind(0);
    vertices->draw(indices, 0, count);
    vertices->unbind();
}

} // namespace quarn::fx
