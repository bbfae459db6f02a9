/*
 * Runs the motion blur, outline, normal and overdraw passes on the recording display of a shared
 * fixture and checks what they leave behind. The frame tests add a pass to the renderer, render
 * one or more frames and then look at the recorded events, the flushed jobs, the line batch or the
 * state of the pass. Two of them give the pass a queue that keeps its jobs or fails at a chosen
 * flush. The overdraw test instead compiles its pass into a command list and inspects that without
 * executing it. Recorded events and jobs pile up within a test, so expected counts are running
 * totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/fillstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/modules/fx/motionblurpass.h"
#include "quarn/modules/fx/normalrenderpass.h"
#include "quarn/modules/fx/outlinerenderpass.h"
#include "quarn/modules/fx/particleoverdrawrenderpass.h"
#include "quarn/objects/box.h"
#include "quarn/objects/submesh.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/renderer.h"
#include "quarn/render/renderjob.h"
#include "quarn/render/renderqueue.h"
#include "tests/quarn/render/passfixture.h"
#include "tests/support/logcapture.h"

namespace quarn::fx {
namespace {

using quarn::math::Matrix;
using quarn::math::Vector;
using quarn::objects::Node;

// Notes each flushed job; throws at the flush given.
class JobQueue : public quarn::render::RenderQueue
{
public:
    // Sits between the pass and the real queue: it copies what is about to be drawn and then hands
    // the same jobs to the base class, so drawing goes on as usual.
    void drawItems(const quarn::render::RenderRequest& request, quarn::render::RenderJob* const* jobs,
                   std::size_t count) override
    {
        // The counter is raised before the comparison, so flushes are numbered from 1 and the
        // default of -1 never matches. The throw comes before the copying, so a failed flush adds
        // no jobs.
        if (++flushes == throwAtFlush)
            throw std::runtime_error("drawing failed");
        // The job's matrices live in the shared pools only until the flush
        // ends, so the model-view is kept by value.
        for (std::size_t i = 0; i < count; ++i) {
            // The copied job still carries its matrix pointer, which must not be followed after
            // the flush; read modelViews at the same index instead.
            this->jobs.push_back(*jobs[i]);
            // A job without a matrix is noted as identity, which keeps both vectors the same
            // length.
            modelViews.push_back(jobs[i]->modelViewMatrix ? *jobs[i]->modelViewMatrix : Matrix::IDENTITY);
        }
        RenderQueue::drawItems(request, jobs, count);
    }
    std::vector<quarn::render::RenderJob> jobs;
    std::vector<Matrix> modelViews;
    int flushes = 0;
    int throwAtFlush = -1;
};

class EffectPassesTest : public quarn::render::test::PassFixture
{
protected:
    void SetUp() override
    {
        // The base class goes first, because the next line already uses its display.
        PassFixture::SetUp();
        m_display->textureTargets = true;
        m_renderer = new quarn::render::Renderer;
    }
    void TearDown() override
    {
        // Released before the base class tears down, so the renderer does not outlive what the
        // base fixture set up.
        m_renderer = nullptr;
        PassFixture::TearDown();
    }
    void renderFrame() { m_renderer->renderScene(m_scene.get(), m_camera.get()); }
    // Counts exact matches among the events recorded so far, not just those of the last frame.
    std::size_t count(const std::string& event) const
    {
        std::size_t n = 0;
        for (const auto& drawn : drawn())
            n += drawn == event;
        return n;
    }

    quarn::render::RendererRefPtr m_renderer;
};

TEST_F(EffectPassesTest, MotionBlurDrawsTheStoredFramesAndRendersTheSceneIntoTheOldest)
{
    addNode("a", Vector(0, 0, -10, 1));
    MotionBlurPassRefPtr pass = new MotionBlurPass;
    EXPECT_EQ(pass->getBufferCount(), 3);
    EXPECT_FLOAT_EQ(pass->getAlpha(), 0.2f);
    pass->setAlpha(0.5f);
    EXPECT_FLOAT_EQ(pass->getAlpha(), 0.5f);
    m_renderer->addPass(pass.get());

    // Fetched before the frame, because rendering moves the last buffer to the front.
    const auto oldest = pass->getBuffers().back();
    renderFrame();
    EXPECT_EQ(pass->getBuffers().front(), oldest) << "the oldest frame became the newest";
    EXPECT_EQ(count("buffer"), 6u) << "three frames onto the target, three more as feedback";
    EXPECT_EQ(count("a"), 1u);
    EXPECT_TRUE(pass->isEnabled());

    pass->setFeedback(false);
    renderFrame();
    // Without feedback a frame adds only the three stored frames: 6 + 3 = 9.
    EXPECT_EQ(count("buffer"), 9u);
    EXPECT_EQ(count("a"), 2u);

    // The same count again still makes new buffers.
    const auto before = pass->getBuffers();
    // The list above is a copy, so it still holds the old buffers when the pass replaces its own.
    pass->setBufferCount(3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NE(pass->getBuffers()[i], before[i]);

    pass->setBufferCount(0);
    renderFrame();
    EXPECT_EQ(count("buffer"), 9u);
    EXPECT_EQ(count("a"), 2u) << "no buffers: nothing drawn, nothing stored";
}

TEST_F(EffectPassesTest, MotionBlurIsEnabledAgainWhenTheFeedbackFails)
{
    addNode("a", Vector(0, 0, -10, 1));
    MotionBlurPassRefPtr pass = new MotionBlurPass;
    pass->setBufferCount(1);
    auto* queue = new JobQueue;
    queue->throwAtFlush = 3; // stored frame, scene, then the feedback's frame
    pass->setRenderQueue(queue);
    m_renderer->addPass(pass.get());
    // The exception has to reach the caller and still leave the pass enabled, so leaving the
    // feedback early must not skip switching it back on.
    EXPECT_THROW(renderFrame(), std::runtime_error);
    EXPECT_TRUE(pass->isEnabled());

    // Capturing starts after the failed frame, so only messages from the two compile calls count.
    // Two calls must give one message in total.
    quarn::test::LogCapture log;
    quarn::render::backend::CommandList commands;
    pass->compile(commands);
    pass->compile(commands);
    EXPECT_EQ(log.count("'QuadRenderPass' draws its effect only when drawn directly"), 1u);
}

// A visual of three sub-meshes, blending or not.
class ThreePartVisual : public quarn::render::test::RecordedVisual
{
public:
    // The destination factor is set in both cases, so the enabled flag is the only difference
    // between the opaque and the blending visual.
    ThreePartVisual(quarn::test::RecordingDisplay& display, bool blends) : RecordedVisual(display, "parts")
    {
        quarn::graphics::ShaderRefPtr shader = new quarn::graphics::Shader;
        auto* blend = shader->getOrCreateAlphaBlendState();
        blend->setEnabled(blends);
        blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
        setMaterial(shader.get());
    }
    void updateMesh() override
    {
        // The base mesh brings the first sub-mesh; the two added here make three.
        RecordedVisual::updateMesh();
        addSubMesh(new quarn::objects::SubMesh);
        addSubMesh(new quarn::objects::SubMesh);
    }
};

TEST_F(EffectPassesTest, OutlinesSkipExceptionsAndBlendingVisuals)
{
    Node* parts = new Node(new ThreePartVisual(*m_display, false));
    parts->setTranslation(Vector(1, 0, -10, 1));
    m_scene->addChild(parts);
    Node* glass = new Node(new ThreePartVisual(*m_display, true));
    glass->setTranslation(Vector(-1, 0, -10, 1));
    m_scene->addChild(glass);
    OutlineRenderPassRefPtr pass = new OutlineRenderPass;
    auto* queue = new JobQueue;
    pass->setRenderQueue(queue);
    m_renderer->addPass(pass.get());

    renderFrame();
    ASSERT_EQ(queue->jobs.size(), 3u) << "one item per sub-mesh of the opaque visual";
    // The model-view is the camera's view times the node's absolute matrix. Column 3 holds the
    // translation, and x tells the visuals apart, as the nodes stand at x = 1 and x = -1.
    const Matrix expected = m_camera->viewMatrix() * parts->matrixAbsolute();
    for (std::size_t i = 0; i < queue->jobs.size(); ++i) {
        EXPECT_EQ(queue->jobs[i].shader, pass->getOutlineShader());
        EXPECT_FLOAT_EQ(queue->modelViews[i](0, 3), expected(0, 3));
        EXPECT_FLOAT_EQ(queue->modelViews[i](2, 3), expected(2, 3));
    }
    const auto* fill = pass->getOutlineShader()->getFillState();
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->getMode(), quarn::graphics::FillState::FILL_WIREFRAME);
    EXPECT_FLOAT_EQ(fill->getLineWidth(), 3.0f);

    pass->addException(parts);
    // A null exception must be harmless and leave the one added before it in force.
    pass->addException(nullptr);
    renderFrame();
    EXPECT_EQ(queue->jobs.size(), 3u) << "the exception is not outlined";
    pass->removeAllExceptions();
    renderFrame();
    // The queue kept the 3 jobs of the first frame, the second added none and this one adds 3
    // again.
    EXPECT_EQ(queue->jobs.size(), 6u);
}

TEST_F(EffectPassesTest, NormalsAreRedFromEveryVertexAndBlueFromEveryFace)
{
    quarn::core::RefPtr<quarn::objects::Box> box = new quarn::objects::Box(2.0f);
    Node* node = new Node(box.get());
    node->setTranslation(Vector(0, 0, -10, 1));
    m_scene->addChild(node);
    quarn::core::RefPtr<quarn::render::NormalRenderPass> pass = new quarn::render::NormalRenderPass;
    EXPECT_EQ(pass->getName(), "NormalPass");
    m_renderer->addPass(pass.get());
    renderFrame();

    const auto* lines = pass->getLines()->getLineBatch();
    ASSERT_NE(lines, nullptr);
    const auto& vertices = lines->getCommitted();
    const std::size_t faces = box->triangles(false).size();
    const std::size_t corners = box->getVertexBuffer()->getVertexCount();
    // Two vertices make a line, with the vertex normals stored before the face normals. With 24
    // corners and 12 faces, for example, there would be 72 vertices and the first face line would
    // start at index 48.
    ASSERT_EQ(vertices.size(), 2 * (corners + faces));
    // The first face normal of the box starts at its triangle's centre,
    // moved with the node, and is one unit long.
    const auto& start = vertices[2 * corners];
    const auto& end = vertices[2 * corners + 1];
    EXPECT_EQ(start.rgba[2], 255);
    EXPECT_EQ(start.rgba[0], 0);
    EXPECT_EQ(vertices[0].rgba[0], 255);
    const float length = std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                                   (end.z - start.z) * (end.z - start.z));
    EXPECT_NEAR(length, 1.0f, 1e-5f);
    // The centre of a face lies one unit from the box's centre along it.
    const Vector normal(end.x - start.x, end.y - start.y, end.z - start.z);
    // Adding 10 to z undoes the node's translation, and the dot product with the unit normal gives
    // the distance of the face's plane from the box's centre. For a front face, start.z is -9 and
    // the normal (0, 0, 1), so the result is 1, half the box size. An inward normal would give -1.
    const float along = start.x * normal.x + start.y * normal.y + (start.z + 10.0f) * normal.z;
    EXPECT_NEAR(along, 1.0f, 1e-5f);

    // The next frame replaces the lines instead of adding to them.
    renderFrame();
    // The batch is read afresh here; start and end refer to the earlier contents and should not be
    // used after a new frame.
    EXPECT_EQ(lines->getCommitted().size(), 2 * (corners + faces));
}

TEST_F(EffectPassesTest, OverdrawBlendsAdditivelyWithoutTheCgModule)
{
    using quarn::render::passes::ParticleOverdrawRenderPass;
    quarn::core::RefPtr<ParticleOverdrawRenderPass> pass =
        new ParticleOverdrawRenderPass(m_camera.get(), m_scene.get());
    quarn::graphics::TextureRefPtr texture = new quarn::graphics::Texture;
    pass->setTexture(texture.get());
    quarn::render::backend::CommandList commands;
    pass->compile(commands);
    ASSERT_EQ(commands.size(), 6u);
    // Checked with an assertion that stops the test, because the next line takes the queue out of
    // this command.
    ASSERT_EQ(commands[5].type, quarn::render::backend::DRAW);
    const quarn::graphics::Shader* shader = commands[5].queue()->getGlobalShader();
    ASSERT_NE(shader, nullptr);
    const auto* blend = shader->getAlphaBlendState();
    ASSERT_NE(blend, nullptr);
    EXPECT_TRUE(blend->isEnabled());
    EXPECT_EQ(blend->getSourceFactor(), quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    // With these factors a sprite adds its colour times its alpha to what is there: two layers of
    // 1.0 at alpha 0.25 give 0.5. The depth buffer is off so that sprites behind others still add
    // their share.
    EXPECT_EQ(blend->getDestinationFactor(), quarn::graphics::AlphaBlendState::BLEND_ONE);
    EXPECT_FALSE(shader->getDepthBufferState()->isEnabled());
    const auto* programs = shader->getShaderProgramState();
    ASSERT_NE(programs, nullptr);
    // This fixture does not register the Cg module, so there is no vertex program, yet the program
    // state and its one uniform must still be set up.
    EXPECT_FALSE(programs->getVertexProgram());
    EXPECT_EQ(programs->getVertexUniforms().size(), 1u);

    // Without a camera it only switches, sets the viewport and clears.
    quarn::core::RefPtr<ParticleOverdrawRenderPass> blind = new ParticleOverdrawRenderPass;
    quarn::render::backend::CommandList few;
    blind->compile(few);
    EXPECT_EQ(few.size(), 3u);
}

} // namespace
} // namespace quarn::fx
