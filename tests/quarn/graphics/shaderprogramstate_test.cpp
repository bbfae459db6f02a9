/*
 * Exercises a shader program state on a null display: when it builds and drops its compilation,
 * how a shader binds it, and how its uniforms are looked up, compared, merged, updated and
 * printed. The logging program hands out logging compilations, and both write to one log owned by
 * the fixture, so a test can count constructions, binds and destructions after the compilation
 * itself is gone. Some tests apply a state directly; those about binding and resending go through
 * a shader, whose return value and finish call matter there.
 */
#include "quarn/graphics/shaderprogramstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "quarn/graphics/drawingmatrices.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"
#include "tests/quarn/graphics/statefixture.h"

namespace quarn::graphics::test {
namespace {

using quarn::graphics::uniforms::ColorUniform;
using quarn::graphics::uniforms::FloatUniform;
using quarn::math::Matrix;

// What every compilation made in a test did, kept after it is destroyed.
struct CompilationLog
{
    int made = 0;
    int destroyed = 0;
    int binds = 0;
    int unbinds = 0;
    // Kept as a bare address for comparison only; nothing here reads through it.
    const void* lastContext = nullptr;
    // Grows by one entry with each bind, so its size always equals the bind count.
    std::vector<std::int32_t> programTypes;
};

// Holds the log by reference and writes to it even from the destructor, so the log has to outlive
// every compilation.
class LoggingCompilation : public ShaderProgramCompilation
{
public:
    explicit LoggingCompilation(CompilationLog& log) : m_log(log) { ++m_log.made; }
    ~LoggingCompilation() override { ++m_log.destroyed; }

protected:
    // Linking does nothing, yet the tests can still inspect the records, because the base class
    // fills in their programs and uniforms.
    void linkProgram(ShaderProgram&, UniformSlots&) override {}
    void bindProgram(ShaderProgram& program, UniformSlots&, const void* context) override
    {
        // Counts calls per program, not per application, so the test that expects one bind for
        // each application gives its state a single program.
        ++m_log.binds;
        m_log.lastContext = context;
        m_log.programTypes.push_back(program.getType());
    }
    void unbindProgram(ShaderProgram&) override { ++m_log.unbinds; }

private:
    CompilationLog& m_log;
};

class LoggingProgram : public ShaderProgram
{
public:
    LoggingProgram(std::int32_t type, CompilationLog& log) : ShaderProgram(type), m_log(log) {}
    void getListing(std::string& listing) const override { listing = "listing"; }
    // Returns a new compilation that the caller must own. With two programs set, the first test
    // still expects one construction, so only one of them is asked.
    ShaderProgramCompilation* createCompilation() override { return new LoggingCompilation(m_log); }

protected:
    void loadCodeImpl(const char*, std::size_t, const std::string&) override {}

private:
    CompilationLog& m_log;
};

// Counts its updates.
class CountingUniform : public FloatUniform
{
public:
    explicit CountingUniform(const std::string& name) : FloatUniform(0.0f, name) {}
    // Replaces the base update without calling it, and keeps the time while ignoring the second
    // argument.
    void update(double time, double) override { times.push_back(time); }
    std::vector<double> times;
};

class ShaderProgramStateTest : public StateFixture
{
protected:
    ShaderProgramRefPtr program(std::int32_t type) { return ShaderProgramRefPtr(new LoggingProgram(type, log)); }
    ShaderProgramStateRefPtr newState()
    {
        // Ties the state to the cache of the fixture's display, which the merge test later checks
        // is still the one in use.
        return ShaderProgramStateRefPtr(new ShaderProgramState(&cache()));
    }
    static UniformRefPtr floatUniform(const std::string& name, float value)
    {
        return UniformRefPtr(new FloatUniform(value, name));
    }

    // As a fixture member it outlives the locals of the test body and the display destroyed in
    // TearDown, either of which may release a compilation that still logs its destruction.
    CompilationLog log;
};

TEST_F(ShaderProgramStateTest, TheFirstProgramMakesTheCompilationAndEveryProgramJoinsIt)
{
    ShaderProgramStateRefPtr state = newState();
    state->apply();
    EXPECT_EQ(state->getCompilation(), nullptr) << "no programs, no compilation";

    state->setVertexProgram(program(shaderprogram::TYPE_VERTEX_PROGRAM));
    state->setFragmentProgram(program(shaderprogram::TYPE_FRAGMENT_PROGRAM));
    const UniformRefPtr tint = floatUniform("tint", 1.0f);
    state->addFragmentUniform(tint);
    state->apply();
    ASSERT_NE(state->getCompilation(), nullptr);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(state->getCompilation()->getRecord(0).program, state->getVertexProgram());
    EXPECT_EQ(state->getCompilation()->getRecord(1).program, state->getFragmentProgram());
    // Record 0 is the vertex program and record 1 the fragment program, so a fragment uniform has
    // to turn up in record 1.
    ASSERT_EQ(state->getCompilation()->getRecord(1).uniforms.size(), 1u);
    EXPECT_EQ(state->getCompilation()->getRecord(1).uniforms[0].uniform, tint);

    ShaderProgramCompilation* compiled = state->getCompilation();
    state->setVertexProgram(state->getVertexProgram());
    EXPECT_EQ(state->getCompilation(), compiled) << "the same program changes nothing";
    // A different program object of the same type is enough to drop the compilation, and it goes
    // at once: the destruction is counted before the next apply, which then builds the second one.
    state->setVertexProgram(program(shaderprogram::TYPE_VERTEX_PROGRAM));
    EXPECT_EQ(state->getCompilation(), nullptr);
    EXPECT_EQ(log.destroyed, 1);
    state->apply();
    EXPECT_EQ(log.made, 2);

    state->addVertexUniform(floatUniform("scale", 2.0f));
    EXPECT_EQ(log.destroyed, 2) << "a new uniform needs a new compilation";
}

TEST_F(ShaderProgramStateTest, TheShaderBindsTheCompilationWithTheContextAndFinishUnbindsIt)
{
    ShaderRefPtr shader(new Shader);
    ShaderProgramState* state = shader->getOrCreateShaderProgramState();
    state->setFragmentProgram(program(shaderprogram::TYPE_FRAGMENT_PROGRAM));
    // The log's address merely serves as a recognisable context. It is not a drawing context, so
    // it may be passed along and compared but must never be dereferenced.
    const auto* context = reinterpret_cast<const quarn::render::DrawingContext*>(&log);

    shader->apply(0, context);
    EXPECT_EQ(log.binds, 1);
    EXPECT_EQ(log.lastContext, &log);
    shader->finish();
    EXPECT_EQ(log.unbinds, 1);

    // Sent once, but bound at every application.
    shader->apply(0, context);
    EXPECT_EQ(log.binds, 2);
    // The second application reuses the first compilation, so binds reach 2 while constructions
    // stay at 1.
    EXPECT_EQ(log.made, 1);
}

TEST_F(ShaderProgramStateTest, APerObjectUniformSendsTheStateEveryTimeUntilItIsRemoved)
{
    ShaderRefPtr shader(new Shader);
    ShaderProgramState* state = shader->getOrCreateShaderProgramState();
    state->setFragmentProgram(program(shaderprogram::TYPE_FRAGMENT_PROGRAM));
    shader->apply(0, nullptr);
    // Apply returns how many states it sent: the first call sent this one, so an unchanged repeat
    // sends 0.
    EXPECT_EQ(shader->apply(0, nullptr), 0u);

    UniformRefPtr matrix(ShaderProgramState::createModelViewMatrixUniform());
    state->addVertexUniform(matrix);
    EXPECT_TRUE(state->hasPerObjectUniforms());
    // Comparing the state with itself shows that a per-object uniform forces a resend even where
    // nothing changed.
    EXPECT_TRUE(state->differs(*state));
    // This application would send the state anyway because a uniform was just added; only the
    // repeat below proves the resend.
    shader->apply(0, nullptr);
    EXPECT_EQ(shader->apply(0, nullptr), 1u);

    // Leaves another uniform in the list, so the per-object flag must follow from what remains and
    // not from the list being empty.
    state->addVertexUniform(floatUniform("plain", 0.0f));
    state->removeVertexUniform(matrix);
    EXPECT_FALSE(state->hasPerObjectUniforms());
    EXPECT_FALSE(state->differs(*state));
}

TEST_F(ShaderProgramStateTest, RepeatedNamesWarnButStayAndLookUpFindsTheFirst)
{
    ShaderProgramStateRefPtr state = newState();
    const UniformRefPtr first = floatUniform("color", 1.0f);
    state->addFragmentUniform(first);
    state->addFragmentUniform(floatUniform("color", 2.0f));
    EXPECT_NE(logText().find("Duplicate uniform color!"), std::string::npos);
    EXPECT_EQ(state->getFragmentUniforms().size(), 2u);
    EXPECT_EQ(state->getFragmentUniformByName("color"), first.get());
    EXPECT_EQ(state->getFragmentUniformByName("Color"), nullptr);
    EXPECT_EQ(state->getVertexUniformByName("color"), nullptr);

    // The list is now first, second, first. Removing by identity takes out both outer entries and
    // keeps the second, although it has the same name.
    state->addFragmentUniform(first);
    state->removeFragmentUniform(first);
    ASSERT_EQ(state->getFragmentUniforms().size(), 1u) << "every entry of the uniform goes";
    EXPECT_EQ(state->getFragmentUniforms()[0]->getName(), "color");
    // Null is ignored by both calls, so the size stays at 1.
    state->addFragmentUniform(nullptr);
    state->removeFragmentUniform(nullptr);
    EXPECT_EQ(state->getFragmentUniforms().size(), 1u);
}

TEST_F(ShaderProgramStateTest, EqualityComparesProgramsByIdentityAndUniformsByValue)
{
    const ShaderProgramRefPtr vertex = program(shaderprogram::TYPE_VERTEX_PROGRAM);
    ShaderProgramStateRefPtr a = newState();
    ShaderProgramStateRefPtr b = newState();
    a->setVertexProgram(vertex);
    b->setVertexProgram(vertex);
    const UniformRefPtr shared = floatUniform("shared", 1.0f);
    a->addFragmentUniform(shared);
    b->addFragmentUniform(shared);
    EXPECT_TRUE(a->equals(*b));

    // The names differ but the values match, so names play no part in equality.
    a->addFragmentUniform(floatUniform("x", 3.0f));
    b->addFragmentUniform(floatUniform("y", 3.0f));
    EXPECT_TRUE(a->equals(*b)) << "equal values of equal size";
    b->clearFragmentUniforms();
    b->addFragmentUniform(shared);
    // The lists now agree in length and names, and only 3 against 4 in the second entry separates
    // them.
    b->addFragmentUniform(floatUniform("x", 4.0f));
    EXPECT_FALSE(a->equals(*b));

    // The lists are compared stage by stage.
    ShaderProgramStateRefPtr c = newState();
    ShaderProgramStateRefPtr d = newState();
    c->addVertexUniform(shared);
    d->addFragmentUniform(shared);
    EXPECT_FALSE(c->equals(*d));
    d->addVertexUniform(UniformRefPtr(new ColorUniform(Color(1, 0, 0, 1), "colour")));
    EXPECT_FALSE(c->equals(*d));

    // With all uniforms gone, the one difference left is a vertex program on one side and none on
    // the other.
    d->clearFragmentUniforms();
    d->clearVertexUniforms();
    d->setVertexProgram(vertex);
    c->clearVertexUniforms();
    EXPECT_FALSE(c->equals(*d)) << "the programs must be the same objects";
}

TEST_F(ShaderProgramStateTest, MergeReplacesProgramsAndSameNamedUniforms)
{
    ShaderProgramStateRefPtr mine = newState();
    ShaderProgramStateRefPtr theirs = newState();
    const ShaderProgramRefPtr myVertex = program(shaderprogram::TYPE_VERTEX_PROGRAM);
    const ShaderProgramRefPtr myFragment = program(shaderprogram::TYPE_FRAGMENT_PROGRAM);
    mine->setVertexProgram(myVertex);
    mine->setFragmentProgram(myFragment);
    // Has no namesake in the other state, so it can only vanish because the vertex program is
    // replaced.
    mine->addVertexUniform(floatUniform("bend", 1.0f));
    const UniformRefPtr keep = floatUniform("keep", 1.0f);
    mine->addFragmentUniform(keep);
    mine->addFragmentUniform(floatUniform("tint", 1.0f));

    const ShaderProgramRefPtr theirVertex = program(shaderprogram::TYPE_VERTEX_PROGRAM);
    theirs->setVertexProgram(theirVertex);
    const UniformRefPtr wave = floatUniform("wave", 2.0f);
    theirs->addVertexUniform(wave);
    const UniformRefPtr tint = floatUniform("tint", 2.0f);
    theirs->addFragmentUniform(tint);

    // The other state has no fragment program, so that stage keeps its own and merges by name:
    // keep and tint 1 joined with tint 2 give keep and tint 2.
    mine->merge(*theirs);
    EXPECT_EQ(mine->getVertexProgram(), theirVertex);
    ASSERT_EQ(mine->getVertexUniforms().size(), 1u) << "a new program drops the stage's uniforms";
    EXPECT_EQ(mine->getVertexUniforms()[0], wave);
    EXPECT_EQ(mine->getFragmentProgram(), myFragment);
    ASSERT_EQ(mine->getFragmentUniforms().size(), 2u);
    EXPECT_EQ(mine->getFragmentUniforms()[0], keep);
    EXPECT_EQ(mine->getFragmentUniforms()[1], tint);
    EXPECT_EQ(mine->getCache(), &cache());
}

TEST_F(ShaderProgramStateTest, PrintUpdateAndCollectWalkTheStagesInOrder)
{
    ShaderProgramStateRefPtr state = newState();
    state->setVertexProgram(program(shaderprogram::TYPE_VERTEX_PROGRAM));
    state->setFragmentProgram(program(shaderprogram::TYPE_FRAGMENT_PROGRAM));
    std::ostringstream text;
    state->print(text);
    const std::size_t vertex = text.str().find("Vertex program: Vertex program");
    const std::size_t fragment = text.str().find("fragment program: Fragment program");
    // npos is the largest size_t, so a missing fragment line would pass the order check below;
    // these two checks rule that out.
    EXPECT_NE(vertex, std::string::npos);
    EXPECT_NE(fragment, std::string::npos);
    EXPECT_LT(vertex, fragment);

    quarn::core::RefPtr<CountingUniform> a(new CountingUniform("a"));
    quarn::core::RefPtr<CountingUniform> b(new CountingUniform("b"));
    // Added before the vertex uniform on purpose: collecting a before b then shows stage order,
    // not insertion order.
    state->addFragmentUniform(b);
    state->addVertexUniform(a);
    state->update(1.5, 0.1);
    EXPECT_EQ(a->times, std::vector<double>{1.5});
    EXPECT_EQ(b->times, std::vector<double>{1.5});
    std::vector<Uniform*> all;
    state->collectUniforms(all);
    EXPECT_EQ(all, (std::vector<Uniform*>{a.get(), b.get()}));
}

TEST_F(ShaderProgramStateTest, MatrixUniformsReadTheDrawingContext)
{
    struct Case
    {
        std::uint32_t kind;
        const char* name;
        // Pointer to member that picks the context field this kind of uniform should read.
        const Matrix* DrawingMatrices::*member;
    };
    const Case cases[] = {
        {Display::MATRIX_PROJECTION, "projectionMatrix", &DrawingMatrices::projectionMatrix},
        {Display::MATRIX_VIEW, "viewMatrix", &DrawingMatrices::viewMatrix},
        {Display::MATRIX_MODELVIEW, "modelViewMatrix", &DrawingMatrices::modelViewMatrix},
        {Display::MATRIX_MODELVIEW_PROJECTION, "modelViewProjectionMatrix", &DrawingMatrices::modelViewProjectionMatrix},
    };
    const Matrix moved = Matrix::translationMatrix(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UniformRefPtr uniform(display().createMatrixUniform(c.kind));
        ASSERT_NE(uniform, nullptr);
        EXPECT_EQ(uniform->getName(), c.name);
        EXPECT_EQ(uniform->getType(), Uniform::TYPE_MATRIX);
        EXPECT_EQ(uniform->getCount(), 16u);
        EXPECT_TRUE(uniform->isPerObject());
        EXPECT_FALSE(uniform->isFixed());
        DrawingMatrices context;
        // Only the field under test points at this matrix, so a uniform reading another field
        // would return a different address.
        context.*c.member = &moved;
        EXPECT_EQ(uniform->getValue(&context), &moved);
        // Without a context the uniform falls back to the identity matrix, compared here byte by
        // byte.
        EXPECT_EQ(std::memcmp(uniform->getValue(nullptr), &Matrix::IDENTITY, sizeof(Matrix)), 0);
        // Both uniforms are alive at once, so different addresses prove that each call creates a
        // new object.
        UniformRefPtr other(display().createMatrixUniform(c.kind));
        EXPECT_NE(other, uniform);
    }
    // A matrix kind outside the four above yields null, so callers have to check the result.
    EXPECT_EQ(display().createMatrixUniform(Display::MATRIX_TEXTURE), nullptr);
    UniformRefPtr viaState(ShaderProgramState::createViewMatrixUniform());
    EXPECT_EQ(viaState->getName(), "viewMatrix");
}

} // namespace
} // namespace quarn::graphics::test
