/*
 * Gives pass and renderer tests a small scene whose draws end up as text on a recording display.
 * PassFixture installs and opens a PassDisplay, then builds a scene node with a camera in it;
 * addNode and addLight hang more into the tree. A RecordedVisual draws through a NamedVertexBuffer
 * that carries its name, so drawn() can tell which nodes were drawn and in which order. The scene
 * has to go before the display, because visuals and buffers keep plain pointers to it.
 */
#pragma once

#include <string>
#include <vector>

#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/math/vector.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/light.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/objects/visual.h"
#include "quarn/render/renderpass.h"
#include "tests/quarn/render/renderfixture.h"

namespace quarn::render::test {

// One triangle's worth of vertices drawn as "draw <name> 3" on the recording
// display, with a bounding sphere given by the test.
class RecordedVisual : public quarn::objects::Visual
{
public:
    RecordedVisual(quarn::test::RecordingDisplay& display, std::string name, float radius = 1.0f)
        : m_display(&display), m_radius(radius)
    {
        setName(std::move(name));
    }
    // Makes a new buffer and exactly one submesh. Without the clear, a repeated call would add
    // another submesh each time.
    void updateMesh() override
    {
        setVertexBuffer(new NamedVertexBuffer(*m_display, getName(), 3));
        clearSubMeshes();
        addSubMesh(new quarn::objects::SubMesh);
    }
    // The sphere depends on the constructor's radius alone, not on the vertices, so a test decides
    // by the node's position and this radius what is culled.
    float boundingSphereRadius() override { return m_radius; }
    quarn::math::Vector boundingSphereCenter() override { return quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f); }
    bool classFlag() const override { return false; }
    Visual* clone() const override { return new RecordedVisual(*this); }

private:
    // Not owned: the display has to outlive the visual and its clones, which point to the same
    // one.
    quarn::test::RecordingDisplay* m_display;
    float m_radius;
};

// A texture render target in memory, as the recording display's targets.
class MemoryTextureTarget : public quarn::graphics::TextureRenderTarget
{
public:
    explicit MemoryTextureTarget(quarn::test::RecordingDisplay& display) : m_display(&display) {}
    void bind() override { m_display->record("bind texture target"); }
    void unbind() override { m_display->record("unbind texture target"); }
    void clear(std::uint32_t flags, const quarn::graphics::Color&, float) override
    {
        m_display->record("clear texture target " + std::to_string(flags));
    }

private:
    quarn::test::RecordingDisplay* m_display;
};

// The recording display, opened at 320 by 200, whose render targets are
// texture targets when asked.
class PassDisplay : public LoadRecordingDisplay
{
public:
    // The flag is read at each call, so changing it affects only targets created later.
    quarn::graphics::RenderTarget* createRenderTarget() override
    {
        if (textureTargets)
            return new MemoryTextureTarget(*this);
        return LoadRecordingDisplay::createRenderTarget();
    }
    // Buffers made by visuals draw as "draw buffer <count>".
    quarn::graphics::VertexBuffer* createVertexBuffer(Usage) override { return new NamedVertexBuffer(*this, "buffer", 0); }
    void beginScene() override { record("begin scene"); }
    void endScene() override { record("end scene"); }
    // The matrix is noted before the base class records the light, so entry i here belongs to
    // entry i of lights, provided a test clears both lists together.
    void setLight(std::uint32_t index, const quarn::objects::Light* light) override
    {
        lightModelViews.push_back(getMatrix(MATRIX_MODELVIEW));
        LoadRecordingDisplay::setLight(index, light);
    }

    bool textureTargets = false;
    // The model-view matrix at each setLight.
    std::vector<quarn::math::Matrix> lightModelViews;
};

class PassFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The display is installed and opened before any scene object is made. The plain pointer
        // stays good until destroyDisplay in TearDown.
        m_display = new PassDisplay;
        quarn::graphics::Display::setInstance(m_display);
        m_display->open(quarn::graphics::DisplayMode(320, 200, quarn::graphics::PixelFormat::RGBA8888));
        m_scene = new quarn::objects::Node;
        m_scene->setName("scene");
        m_camera = new quarn::objects::Camera;
        m_camera->setName("eye");
        // The camera is held twice, by the fixture and as a child of the scene, so it can also be
        // found when the scene is traversed.
        m_scene->addChild(m_camera.get());
    }
    void TearDown() override
    {
        // Scene and camera are released while the display their visuals point to still exists.
        m_scene = nullptr;
        m_camera = nullptr;
        quarn::graphics::Display::destroyDisplay();
    }

    // A drawn node at the position, a child of the scene.
    quarn::objects::Node* addNode(const std::string& name, const quarn::math::Vector& position,
                                  quarn::objects::Node* parent = nullptr)
    {
        // The visual gets the node's name, and it is the visual's name that drawn() later returns.
        auto* node = new quarn::objects::Node(new RecordedVisual(*m_display, name));
        node->setName(name);
        node->setTranslation(position);
        (parent ? parent : m_scene.get())->addChild(node);
        // The parent holds the node, so the pointer is good for as long as the node stays in the
        // tree.
        return node;
    }
    // A disabled light is added to the scene as well, so that a test can check it is passed over.
    quarn::objects::Light* addLight(const std::string& name, bool enabled = true)
    {
        auto* light = new quarn::objects::Light;
        light->setName(name);
        light->setEnabled(enabled);
        m_scene->addChild(light);
        return light;
    }
    // Nothing is cleared between frames: a node drawn in two frames appears twice.
    std::vector<std::string> drawn() const { return m_display->drawNames(); }
    // The events that contain the text, in order.
    std::vector<std::string> eventsWith(const std::string& part) const
    {
        std::vector<std::string> found;
        for (const auto& e : m_display->events)
            if (e.find(part) != std::string::npos)
                found.push_back(e);
        return found;
    }

    PassDisplay* m_display = nullptr;
    quarn::objects::NodeRefPtr m_scene;
    quarn::objects::CameraRefPtr m_camera;
};

// Counts its set-ups and draws, and throws from its draw when asked.
class CountingPass : public RenderPass
{
public:
    void setupImpl() override { ++setups; }
    void drawImpl(quarn::scene::VisibilitySet& set, Renderer& renderer, quarn::objects::Camera* camera) override
    {
        // Counted before the throw, so a failing draw counts too.
        ++draws;
        if (throws)
            throw std::runtime_error("pass failed");
        RenderPass::drawImpl(set, renderer, camera);
    }
    int setups = 0;
    int draws = 0;
    bool throws = false;
};

} // namespace quarn::render::test
