/*
 * Draws the scene six times from one node's place, each time into another face of the same cube
 * texture. The constructor sets up a renderer of its own with a single pass, whose target is also
 * stored as this pass's target, so choosing a face in renderFaces redirects what that renderer
 * draws. drawImpl checks the node, the scene and the target, and renderFaces relies on those
 * checks.
 */
#include "quarn/modules/fx/cubemaprenderpass.h"

#include "quarn/core/assert.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/pixelbufferformat.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/objects/camera.h"

namespace quarn::fx {

using quarn::graphics::Display;
using quarn::graphics::PixelBufferFormat;
using quarn::graphics::TextureRenderTarget;
using quarn::math::Vector;

namespace {

// One view of the cube: where the camera looks from the centre, and which way is up in that image.
struct Face
{
    Vector direction;
    Vector up;
};

// The order and the up vectors of the cube-map faces: +X, -X, +Y, -Y, +Z, -Z.
const Face FACES[6] = {
    {Vector(1.0f, 0.0f, 0.0f), Vector(0.0f, -1.0f, 0.0f)}, {Vector(-1.0f, 0.0f, 0.0f), Vector(0.0f, -1.0f, 0.0f)},
    {Vector(0.0f, 1.0f, 0.0f), Vector(0.0f, 0.0f, 1.0f)},  {Vector(0.0f, -1.0f, 0.0f), Vector(0.0f, 0.0f, -1.0f)},
    {Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, -1.0f, 0.0f)}, {Vector(0.0f, 0.0f, -1.0f), Vector(0.0f, -1.0f, 0.0f)},
};

// Gives the node its hidden flag back on every way out.
class HiddenScope
{
public:
    // m_wasHidden is filled before the body hides the node, so a node that was already hidden
    // stays hidden afterwards.
    explicit HiddenScope(quarn::objects::Node& node) : m_node(node), m_wasHidden(node.isHidden())
    {
        m_node.setHidden(true);
    }
    HiddenScope(const HiddenScope&) = delete;
    HiddenScope& operator=(const HiddenScope&) = delete;
    ~HiddenScope() { m_node.setHidden(m_wasHidden); }

private:
    quarn::objects::Node& m_node;
    bool m_wasHidden;
};

} // namespace

CubeMapRenderPass::CubeMapRenderPass()
{
    setRenderer(new quarn::render::Renderer);
    quarn::objects::CameraRefPtr camera(new quarn::objects::Camera);
    // A quarter turn in radians: six square views of 90 degrees meet at their edges and cover all
    // directions.
    camera->setFov(1.5707964f);
    camera->setWidth(float(FACE_SIZE));
    camera->setHeight(float(FACE_SIZE));
    camera->projectionMatrix();
    setCamera(camera.get());

    m_cubeMap = new quarn::graphics::Texture;
    m_cubeMap->create(PixelBufferFormat(PixelBufferFormat::DIMENSION_CUBE, FACE_SIZE, FACE_SIZE, 1,
                                        quarn::graphics::PixelFormat::RGB888),
                      0);

    getRenderer()->removeAllPasses();
    quarn::render::RenderPassRefPtr pass(new quarn::render::RenderPass);
    quarn::graphics::RenderTargetRefPtr target(TextureRenderTarget::createTextureRenderTarget());
    if (auto* textureTarget = dynamic_cast<TextureRenderTarget*>(target.get()))
        textureTarget->addTexture(m_cubeMap.get());
    pass->setRenderTarget(target.get());
    pass->setClearFlags(Display::CLEAR_ALL);
    getRenderer()->addPass(pass.get());
    setRenderTarget(target.get());
}

CubeMapRenderPass::~CubeMapRenderPass() = default;

void CubeMapRenderPass::drawImpl(quarn::scene::VisibilitySet&, quarn::render::Renderer& renderer,
                                 quarn::objects::Camera*)
{
    // The checks carry the names the pass's users know; a failed one draws
    // nothing, also with handlers that go on after reporting.
    const auto check = [](bool holds, const char* text, int line) {
        if (!holds)
            quarn::core::Assert(text).setLevel(300).setLocation(QUARN_FILE, line);
        return holds;
    };
    // The conditions run left to right and stop at the first failure, so one draw reports at most
    // one of them.
    if (!check(m_node.get() != nullptr, "m_node", __LINE__) || !check(getScene() != nullptr, "scene()", __LINE__)
        || !check(dynamic_cast<TextureRenderTarget*>(getRenderTarget()) != nullptr, "renderTarget", __LINE__))
        return;
    renderFaces(renderer);
}

void CubeMapRenderPass::renderFaces(quarn::render::Renderer& renderer)
{
    // A reference cast throws on a wrong type, so drawImpl's check has to come first.
    auto& target = dynamic_cast<TextureRenderTarget&>(*getRenderTarget());
    quarn::objects::Camera* camera = getCamera();
    const Vector position = m_node->translationAbsolute();
    camera->setTranslation(position);
    HiddenScope hidden(*m_node);
    for (std::int32_t face = 0; face < 6; ++face) {
        target.setCubeMapFace(face);
        const Vector& d = FACES[face].direction;
        // From (2, 0, 5), face 3 looks at (2, -1, 5) with (0, 0, -1) as up.
        camera->lookAt(Vector(position.x + d.x, position.y + d.y, position.z + d.z), FACES[face].up);
        if (getRenderer() && getScene()) {
            renderSeparately(camera);
            // The separate renderer may have set lights of its own, so those of the calling
            // renderer are put back after each face.
            quarn::render::Renderer::setupLights(renderer.getLights());
        }
    }
}

} // namespace quarn::fx
