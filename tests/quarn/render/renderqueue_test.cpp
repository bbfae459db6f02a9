/*
 * Exercises render queues end to end: a test fills a queue with jobs, flushes it against the
 * fixture's display, then reads back the recorded draws and events or the queue's own state.
 * Matrices are set before the jobs that use them, and a job's depth or range is set before the
 * flush. A flush empties the queue and returns its records to their pools, so later checks rely on
 * recorded names, counts and addresses. The last two tests plug in small logging programs and
 * shaders to see what context a job is drawn with.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/uniform.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/matrix.h"
#include "quarn/render/nonparanoidrenderqueue.h"
#include "quarn/render/renderqueue.h"
#include "quarn/render/singlematerialrenderqueue.h"
#include "tests/quarn/render/renderfixture.h"

namespace quarn::render::test {
namespace {

using quarn::graphics::Shader;
using quarn::graphics::ShaderRefPtr;
using quarn::math::Matrix;

// The two vectors hold a reference to what a test creates, so the raw pointers handed out by the
// helpers stay valid until the fixture goes away, whatever the queues do with them.
class RenderQueueTest : public RenderFixture
{
protected:
    NamedVertexBuffer* buffer(const std::string& name, std::uint32_t vertices = 3)
    {
        // Makes a new buffer on each call, even for a repeated name. The vector may grow and move
        // its RefPtrs, but the buffers themselves stay where they are.
        m_buffers.push_back(new NamedVertexBuffer(*m_display, name, vertices));
        return m_buffers.back().get();
    }
    Shader* texturedShader()
    {
        auto* shader = new Shader;
        // A fresh texture per shader, so that two shaders from this helper differ in state and a
        // state sort has something to group by.
        shader->getOrCreateTextureState()->setTexture(0, new quarn::graphics::Texture);
        m_shaders.push_back(shader);
        return shader;
    }
    // Takes a shader straight from new, lets m_shaders hold a reference and passes the same
    // pointer on, so the call fits inside an argument list.
    Shader* keep(Shader* shader)
    {
        m_shaders.push_back(shader);
        return shader;
    }
    RenderJob* job(RenderQueue& queue, const std::string& name, Shader* shader, float depth)
    {
        // Without an index buffer the job draws plain vertices. The depth can be filled in after
        // adding because sorting waits for the flush; after that flush the record is back in the
        // pool and must not be read.
        RenderJob* added = queue.addDrawItem(buffer(name), nullptr, shader);
        added->depth = depth;
        return added;
    }

    std::vector<quarn::core::RefPtr<NamedVertexBuffer>> m_buffers;
    std::vector<ShaderRefPtr> m_shaders;
};

TEST_F(RenderQueueTest, FlushingAnEmptyQueuePublishesNoJobsAndTouchesNoMatrix)
{
    RenderQueue queue;
    // A flush with one job comes first, so the zero read below has to be published by the empty
    // flush and cannot be a value nobody ever set.
    job(queue, "warmup", keep(new Shader), 0.0f);
    queue.flush(RenderRequest{});
    // Drops what the warm-up recorded; otherwise the check for an empty event list would see its
    // draw.
    m_display->events.clear();

    queue.flush(RenderRequest{});
    EXPECT_EQ(stat("renderJobs"), 0.0f);
    EXPECT_TRUE(m_display->events.empty());
    // Depth 1 is the base level of the stack: nothing pushed is left over.
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);
}

// Which texture lands in which group depends on addresses; only the grouping
// and the blended order are fixed.
TEST_F(RenderQueueTest, StateModeGroupsOpaqueJobsThenDrawsBlendedFarToNear)
{
    // sortMode keeps its default here, which is the mode that groups by state.
    NonParanoidRenderQueue queue;
    Shader* a = texturedShader();
    Shader* b = texturedShader();
    Shader* blended = keep(blendedShader());
    // Opaque and blended jobs are added interleaved, so neither the grouping nor the blended order
    // could come out right by plain insertion order.
    job(queue, "a1", a, 1.0f);
    job(queue, "b1", b, 2.0f);
    job(queue, "near", blended, 1.0f);
    job(queue, "a2", a, 3.0f);
    job(queue, "far", blended, 9.0f);
    job(queue, "b2", b, 4.0f);
    job(queue, "mid", blended, 5.0f);
    queue.flush(RenderRequest{});

    const auto names = m_display->drawNames();
    ASSERT_EQ(names.size(), 7u);
    // The four opaque jobs fill places 0 to 3. The blended ones follow by falling depth: 9 (far),
    // 5 (mid), 1 (near).
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
        (std::vector<std::string>{"far", "mid", "near"}));
    // The first letter of the name tells the texture: "a1" and "a2" both give 'a'. The pairs (0,
    // 1) and (2, 3) must match inside and differ from each other, whichever group comes first.
    auto group = [&](std::size_t i) { return names[i][0]; };
    EXPECT_EQ(group(0), group(1));
    EXPECT_EQ(group(2), group(3));
    EXPECT_NE(group(0), group(2));
    EXPECT_EQ(stat("renderJobs"), 7.0f);
}

TEST_F(RenderQueueTest, DepthModesOrderByDistanceAndModeThreeKeepsInsertionOrder)
{
    struct Case
    {
        std::int32_t mode;
        std::vector<std::string> expected;
    };
    // The depths go in as 5, 1, 7, 2 and each name carries its depth, so an expected list reads
    // directly as the order of distances.
    const Case cases[] = {
        {RenderQueue::SORT_NEAR_TO_FAR, {"d1", "d2", "d5", "d7"}},
        {RenderQueue::SORT_FAR_TO_NEAR, {"d7", "d5", "d2", "d1"}},
        {RenderQueue::SORT_NONE, {"d5", "d1", "d7", "d2"}},
    };
    for (const Case& c : cases) {
        // The display gathers draws over the whole test, so what the previous mode drew has to go
        // first.
        m_display->draws.clear();
        NonParanoidRenderQueue queue;
        queue.sortMode = c.mode;
        // One shader for all four jobs leaves depth and insertion order as the only things that
        // can decide the order.
        Shader* shader = keep(new Shader);
        for (float depth : {5.0f, 1.0f, 7.0f, 2.0f})
            job(queue, "d" + std::to_string(int(depth)), shader, depth);
        queue.flush(RenderRequest{});
        EXPECT_EQ(m_display->drawNames(), c.expected) << "mode " << c.mode;
    }
}

TEST_F(RenderQueueTest, RangesFallBackToTheWholeBufferAndEmptyOnesDrawNothing)
{
    NonParanoidRenderQueue queue;
    Shader* shader = keep(new Shader);
    // Insertion order makes the indices into draws below predictable.
    queue.sortMode = RenderQueue::SORT_NONE;
    queue.addDrawItem(buffer("whole", 12), nullptr, shader);
    queue.addDrawItem(buffer("empty", 0), nullptr, shader);
    RenderJob* ranged = queue.addDrawItem(buffer("ranged", 12), nullptr, shader);
    // Asks for 6 of the 12 vertices, starting at vertex 3. The job named "whole" leaves its range
    // untouched and gets all 12.
    ranged->first = 3;
    ranged->count = 6;
    quarn::core::RefPtr<quarn::graphics::IndexBuffer> indices = new quarn::graphics::IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    // Nine indices over a buffer of four vertices: the recorded count has to come from the index
    // buffer, not from the vertices.
    indices->setCount(9);
    queue.addDrawItem(buffer("indexed", 4), indices.get(), shader);
    queue.flush(RenderRequest{});

    // Four items went in and three come out; the buffer with no vertices issues no draw call at
    // all.
    ASSERT_EQ(m_display->draws.size(), 3u);
    EXPECT_EQ(m_display->draws[0].what, "whole");
    EXPECT_EQ(m_display->draws[0].count, 12u);
    EXPECT_EQ(m_display->draws[1].what, "ranged");
    EXPECT_EQ(m_display->draws[1].count, 6u);
    EXPECT_EQ(m_display->draws[2].what, "indexed");
    EXPECT_EQ(m_display->draws[2].count, 9u);
}

// An empty index buffer (a surface no polygon used) was drawn as every
// vertex in turn; without indices only a range set on it names vertices.
TEST_F(RenderQueueTest, AnIndexBufferWithoutIndicesDrawsOnlyTheRangeSetOnIt)
{
    NonParanoidRenderQueue queue;
    Shader* shader = keep(new Shader);
    queue.sortMode = RenderQueue::SORT_NONE;
    using quarn::graphics::IndexBuffer;
    // Neither a count nor a range is set, so this item must draw nothing, although its vertex
    // buffer holds 12 vertices.
    quarn::core::RefPtr<IndexBuffer> empty = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    queue.addDrawItem(buffer("empty indices", 12), empty.get(), shader);
    quarn::core::RefPtr<IndexBuffer> ranged = new IndexBuffer(quarn::graphics::DisplayBuffer::USAGE_STATIC_DRAW);
    // Six vertices from vertex 3 on. The range sits on the index buffer here, not on the job.
    ranged->setRange(3, 6);
    queue.addDrawItem(buffer("vertex range", 12), ranged.get(), shader);
    queue.flush(RenderRequest{});

    ASSERT_EQ(m_display->draws.size(), 1u);
    EXPECT_EQ(m_display->draws[0].what, "vertex range");
    EXPECT_EQ(m_display->draws[0].count, 6u);
}

TEST_F(RenderQueueTest, JobsSharingAModelViewLoadItOnceAndBuffersBindOnce)
{
    NonParanoidRenderQueue queue;
    queue.sortMode = RenderQueue::SORT_NONE;
    Shader* shader = keep(new Shader);
    NamedVertexBuffer* shared = buffer("shared");
    // A job takes the matrix that is current when it is added: the first two share this one and
    // the third gets the next. Three jobs therefore need two loads.
    queue.setModelViewMatrix(Matrix::translationMatrix(1, 2, 3));
    queue.addDrawItem(shared, nullptr, shader);
    queue.addDrawItem(shared, nullptr, shader);
    queue.setModelViewMatrix(Matrix::translationMatrix(4, 5, 6));
    queue.addDrawItem(shared, nullptr, shader);
    queue.flush(RenderRequest{});

    EXPECT_EQ(m_display->count("load modelview"), 2);
    // All three jobs use the same buffer, so it stays bound across the matrix change and is
    // released once at the end.
    EXPECT_EQ(m_display->count("bind shared"), 1);
    EXPECT_EQ(m_display->count("unbind shared"), 1);
    // The flush pops what it pushed.
    EXPECT_EQ(m_display->stackDepth(quarn::graphics::Display::MATRIX_MODELVIEW), 1u);
    // Element 12 is the x translation, which would be 4 if the last job's matrix were still
    // loaded.
    EXPECT_EQ(m_display->getMatrix(quarn::graphics::Display::MATRIX_MODELVIEW).elements[12], 0.0f);
}

TEST_F(RenderQueueTest, FlushResetsToIdentityAndKeepsItsChunks)
{
    RenderQueue queue;
    queue.setModelViewMatrix(Matrix::translationMatrix(1, 0, 0));
    queue.setCameraPosition(quarn::math::Vector(1, 2, 3, 1));
    // Enough jobs to spill over into a second chunk of the job pool, so that keeping the chunks
    // can be told apart from keeping just one.
    for (int i = 0; i < 150; ++i)
        job(queue, "j", keep(new Shader), float(i));
    const std::size_t chunks = queue.state().pools.jobs.chunkCount();
    EXPECT_EQ(chunks, 2u);
    queue.flush(RenderRequest{});

    const RenderQueueState& state = queue.state();
    // These compare addresses, not values: after a flush the state points at the shared constants
    // again, because the pooled matrices it pointed at have been given back.
    EXPECT_EQ(state.modelViewMatrix, &RenderQueue::identityMatrix());
    EXPECT_EQ(state.projectionMatrix, &RenderQueue::identityMatrix());
    EXPECT_EQ(state.cameraPosition, &RenderQueue::originPoint());
    EXPECT_EQ(state.jobs.size(), 0u);
    // All records are returned, yet the chunks stay allocated for the next frame.
    EXPECT_EQ(state.pools.jobs.takenCount(), 0u);
    EXPECT_EQ(state.pools.jobs.chunkCount(), chunks);
}

// Flushing one queue used to free every queue's blocks.
TEST_F(RenderQueueTest, FlushingOneQueueLeavesAnotherQueuesRecordsIntact)
{
    NonParanoidRenderQueue first;
    NonParanoidRenderQueue second;
    second.setModelViewMatrix(Matrix::translationMatrix(7, 8, 9));
    // The second queue is filled before the first is flushed, so its job and matrix are in use
    // while the other queue returns its records.
    job(second, "kept", keep(new Shader), 0.0f);
    job(first, "flushed", keep(new Shader), 0.0f);
    first.flush(RenderRequest{});

    ASSERT_EQ(second.jobCount(), 1u);
    // Reads the x translation through the job's own matrix pointer; 7 shows that the record behind
    // it was not released or overwritten.
    EXPECT_EQ(second.state().jobs[0]->modelViewMatrix->elements[12], 7.0f);
    second.flush(RenderRequest{});
    EXPECT_EQ(m_display->drawNames(), (std::vector<std::string>{"flushed", "kept"}));
}

TEST_F(RenderQueueTest, TheParanoidQueueResetsStatesBeforeDrawing)
{
    Shader* shader = keep(blendedShader());
    {
        // This queue leaves its blend state applied on the display when it is done, which is the
        // leftover the next queue has to deal with.
        NonParanoidRenderQueue queue;
        job(queue, "blend", shader, 0.0f);
        queue.flush(RenderRequest{});
    }
    // Clears the first queue's events so that front() below is the first thing the second flush
    // does.
    m_display->events.clear();
    RenderQueue queue;
    job(queue, "plain", keep(new Shader), 0.0f);
    queue.flush(RenderRequest{});
    // The blend state left behind goes back to its default first.
    ASSERT_FALSE(m_display->events.empty());
    EXPECT_EQ(m_display->events.front(), "apply AlphaBlendState");
}

TEST_F(RenderQueueTest, ReplacingThePrototypeChangesOnlyLaterQueues)
{
    // defaultQueue gives the caller a queue to own, hence the unique_ptr. This one is made before
    // the prototype changes and has to keep its type.
    std::unique_ptr<RenderQueue> before(RenderQueue::defaultQueue());
    RenderQueue::setPrototype(new NonParanoidRenderQueue);
    std::unique_ptr<RenderQueue> after(RenderQueue::defaultQueue());
    EXPECT_EQ(dynamic_cast<NonParanoidRenderQueue*>(before.get()), nullptr);
    EXPECT_NE(dynamic_cast<NonParanoidRenderQueue*>(after.get()), nullptr);
    EXPECT_EQ(after->sortMode, 0);
    // The prototype is shared by the whole program, so the plain queue is put back for the tests
    // that run later.
    RenderQueue::setPrototype(new RenderQueue);
}

TEST_F(RenderQueueTest, SingleMaterialQueueNeedsAGlobalShader)
{
    SingleMaterialRenderQueue queue;
    job(queue, "nothing", keep(new Shader), 0.0f);
    // With no global shader nothing is drawn, but the flush still empties the queue, so jobs do
    // not pile up from frame to frame.
    queue.flush(RenderRequest{});
    EXPECT_TRUE(m_display->draws.empty());
    EXPECT_EQ(queue.jobCount(), 0u);

    ShaderRefPtr global = blendedShader();
    queue.setGlobalShader(global.get());
    queue.sortMode = RenderQueue::SORT_NONE;
    job(queue, "one", keep(new Shader), 0.0f);
    job(queue, "two", keep(new Shader), 0.0f);
    queue.flush(RenderRequest{});
    EXPECT_EQ(m_display->drawNames(), (std::vector<std::string>{"one", "two"}));
    // Both jobs bring a shader of their own, yet the global blend state is applied just once for
    // the two of them.
    EXPECT_EQ(m_display->count("apply AlphaBlendState"), 1);
}

TEST_F(RenderQueueTest, GlobalShaderStatesWinOverTheJobsStates)
{
    NonParanoidRenderQueue queue;
    ShaderRefPtr global = blendedShader();
    queue.setGlobalShader(global.get());
    // The combined shader exists as soon as a global shader is set, but it stays without a blend
    // state until a flush fills it.
    ASSERT_NE(queue.state().combinedShader, nullptr);
    EXPECT_EQ(queue.state().combinedShader->getAlphaBlendState(), nullptr);

    ShaderRefPtr own = new Shader;
    own->getOrCreateCullState();
    job(queue, "j", own.get(), 0.0f);
    queue.flush(RenderRequest{});
    const Shader& combined = *queue.state().combinedShader;
    // Compares the state objects themselves: the combined shader refers to the blend state of the
    // global shader and to the cull state of the job's shader.
    EXPECT_EQ(combined.getAlphaBlendState(), global->getAlphaBlendState());
    EXPECT_EQ(combined.getCullState(), own->getCullState());

    queue.setGlobalShader(nullptr);
    EXPECT_EQ(queue.state().combinedShader, nullptr);
}

// A global shader's programs run for every job of a single-material queue,
// with the job as the context of their uniforms, as a job's own shader's do.
TEST_F(RenderQueueTest, SingleMaterialQueueBindsTheGlobalProgramsForEachJob)
{
    struct Log
    {
        std::vector<const void*> contexts;
        int unbinds = 0;
    };
    struct LoggingCompilation : quarn::graphics::ShaderProgramCompilation
    {
        explicit LoggingCompilation(Log& log) : log(log) {}
        // Linking does nothing, so the program needs no real code; only binding and unbinding are
        // of interest.
        void linkProgram(quarn::graphics::ShaderProgram&, UniformSlots&) override {}
        void bindProgram(quarn::graphics::ShaderProgram&, UniformSlots&, const void* context) override
        {
            log.contexts.push_back(context);
        }
        void unbindProgram(quarn::graphics::ShaderProgram&) override { ++log.unbinds; }
        Log& log;
    };
    struct LoggingProgram : quarn::graphics::ShaderProgram
    {
        explicit LoggingProgram(Log& log) : ShaderProgram(quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM), log(log) {}
        void getListing(std::string& listing) const override { listing.clear(); }
        quarn::graphics::ShaderProgramCompilation* createCompilation() override { return new LoggingCompilation(log); }
        void loadCodeImpl(const char*, std::size_t, const std::string&) override {}
        Log& log;
    };
    // Declared before the shader and the queue, so it is destroyed after them; the program and its
    // compilation hold references to it.
    Log log;
    ShaderRefPtr global = new Shader;
    global->getOrCreateShaderProgramState()->setVertexProgram(new LoggingProgram(log));
    SingleMaterialRenderQueue queue;
    queue.setGlobalShader(global.get());
    queue.sortMode = RenderQueue::SORT_NONE;
    RenderJob* first = job(queue, "one", keep(new Shader), 0.0f);
    RenderJob* second = job(queue, "two", keep(new Shader), 0.0f);
    queue.flush(RenderRequest{});

    EXPECT_EQ(m_display->drawNames(), (std::vector<std::string>{"one", "two"}));
    // One bind per job, in drawing order, although the program stays the same. The job pointers
    // serve as addresses only, since the flush has returned the records.
    EXPECT_EQ(log.contexts, (std::vector<const void*>{first, second}));
    // The program is released once after the last job, not between the two.
    EXPECT_EQ(log.unbinds, 1);
}

// Shaders hand the job on as the drawing context, so the display's matrix
// uniforms see the matrices of the object being drawn.
TEST_F(RenderQueueTest, EachJobIsTheDrawingContextOfItsShader)
{
    struct ContextShader : Shader
    {
        // Records the context and the matrix seen at that moment, then goes on to the normal apply
        // so that the job is still drawn.
        std::uint32_t apply(std::uint32_t pass, const DrawingContext* context) override
        {
            contexts.push_back(context);
            // Copies the matrix, because the value behind the pointer belongs to the running job
            // and is gone after the flush.
            modelViews.push_back(*static_cast<const Matrix*>(modelView->getValue(context)));
            return Shader::apply(pass, context);
        }
        quarn::graphics::UniformRefPtr modelView;
        std::vector<const DrawingContext*> contexts;
        std::vector<Matrix> modelViews;
    };
    RenderQueue queue;
    quarn::core::RefPtr<ContextShader> shader = new ContextShader;
    shader->modelView = m_display->createMatrixUniform(quarn::graphics::Display::MATRIX_MODELVIEW);
    const Matrix moved = Matrix::translationMatrix(1, 2, 3);
    queue.setModelViewMatrix(moved);
    RenderJob* drawn = job(queue, "moved", shader.get(), 0.0f);
    queue.flush(RenderRequest{});

    ASSERT_EQ(shader->contexts.size(), 1u);
    EXPECT_EQ(shader->contexts[0], drawn);
    // Compares all bytes, so the matrix must arrive exactly as it was set, without any rounding.
    EXPECT_EQ(std::memcmp(&shader->modelViews[0], &moved, sizeof(Matrix)), 0);
}

} // namespace
} // namespace quarn::render::test
