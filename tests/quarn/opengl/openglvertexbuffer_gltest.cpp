/*
 * Draws small vertex and index buffers into a pbuffer and checks pixels, fixed-function array
 * state and the kind of memory each buffer chose. A buffer is filled under a lock, and its device
 * copy is made at its first bind or draw, when the memory kind is settled as well. Most tests
 * share one picture: a red surface on which a green triangle covers the lower left half. They then
 * vary the size, the index type, cloning, a failed mapping or a reopened display, and expect the
 * same picture.
 */
#include "quarn/opengl/openglvertexbuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/vertexformat.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/openglindexbuffer.h"
#include "tests/quarn/opengl/gltestdisplay.h"

namespace quarn::opengl {
namespace {

using quarn::core::BufferBase;
using quarn::graphics::DisplayBufferLock;
using quarn::graphics::VertexAttribute;
using quarn::graphics::VertexFormat;
using Kind = OpenGLDisplayBuffer::MemoryKind;
using Pixel = std::array<unsigned char, 4>;

constexpr Pixel RED{255, 0, 0, 255};
constexpr Pixel GREEN{0, 255, 0, 255};

// Tests write vertices through this struct, so its fields must follow the format's order without
// gaps: 12 bytes of position, then 4 of colour.
struct Vertex
{
    float x, y, z;
    unsigned char color[4];
};
static_assert(sizeof(Vertex) == 16);

// Draws into the 32 x 32 pbuffer with identity matrices: the corners of the
// surface are (-1, -1) and (1, 1).
class BufferDrawTest : public test::GLDisplayTest
{
protected:
    using VertexBufferRefPtr = quarn::core::RefPtr<OpenGLVertexBuffer>;
    using IndexBufferRefPtr = quarn::core::RefPtr<OpenGLIndexBuffer>;

    void SetUp() override
    {
        // The base set-up comes first because the matrix calls need a current OpenGL context.
        GLDisplayTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    // The corners of the surface in order (lower left, lower right, upper
    // right, upper left), green, padded to the count with copies of the first.
    VertexBufferRefPtr makeQuad(std::uint32_t count)
    {
        VertexBufferRefPtr vertices(new OpenGLVertexBuffer(OpenGLVertexBuffer::USAGE_STATIC_DRAW, m_display));
        vertices->setFormat(VertexFormat(VertexFormat::VF_POSITION | VertexFormat::VF_COLOR));
        // Guards the writes through Vertex below, which would land in wrong places if the format's
        // stride were not 16. It is an EXPECT because the fatal ASSERT macros cannot be used in a
        // function that returns a value.
        EXPECT_EQ(vertices->getFormat().getStride(), sizeof(Vertex));
        vertices->setCount(count);
        const Vertex corners[4] = {{-1, -1, 0, {0, 255, 0, 255}},
                                   {1, -1, 0, {0, 255, 0, 255}},
                                   {1, 1, 0, {0, 255, 0, 255}},
                                   {-1, 1, 0, {0, 255, 0, 255}}};
        // The lock is declared after the buffer, so on return it is released first, while the
        // buffer still exists.
        DisplayBufferLock lock(*vertices, BufferBase::LOCK_WRITE);
        auto* out = lock.as<Vertex>();
        // A count of 3 writes the first three corners and leaves out the upper left one. A count
        // of 100 writes the four corners and 96 copies of the lower left one.
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = corners[i < 4 ? i : 0];
        return vertices;
    }

    // Takes the values as 32-bit numbers and lets writeIndex store each in 1, 2 or 4 bytes, so a
    // test can run the same list through different index sizes. Values must fit the chosen size.
    IndexBufferRefPtr makeIndices(std::uint32_t indexSize, std::vector<std::uint32_t> values)
    {
        IndexBufferRefPtr indices(new OpenGLIndexBuffer(OpenGLIndexBuffer::USAGE_STATIC_DRAW, m_display));
        indices->setElementSize(indexSize);
        indices->setCount(static_cast<std::uint32_t>(values.size()));
        DisplayBufferLock lock(*indices, BufferBase::LOCK_WRITE);
        for (std::uint32_t i = 0; i < values.size(); ++i)
            quarn::graphics::IndexBuffer::writeIndex(lock.data(), indexSize, i, values[i]);
        return indices;
    }

    static void clearRed()
    {
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Runs one full cycle of clear, bind, draw and unbind, so each call starts from a red surface
    // and leaves no arrays bound. Null indices draw the vertices in their stored order. The count
    // is the number of indices when there are some, otherwise of vertices.
    static void draw(OpenGLVertexBuffer& vertices, quarn::graphics::IndexBuffer* indices, std::int32_t count)
    {
        clearRed();
        vertices.bind(0);
        vertices.draw(indices, 0, count);
        vertices.unbind();
        glFinish();
    }

    // Coordinates start at the lower left corner of the surface, as the vertex positions do.
    static Pixel pixelAt(int x, int y)
    {
        Pixel pixel{};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    }

    // The lower left triangle is drawn, the upper right one is not.
    static void expectLowerLeftTriangle()
    {
        // The triangle's long side runs along x + y = 32. The centre of pixel (6, 6) sums to 13
        // and is inside; that of (26, 26) sums to 53 and is outside. Both lie well away from the
        // edge, so rasterisation rules there do not matter.
        EXPECT_EQ(pixelAt(6, 6), GREEN);
        EXPECT_EQ(pixelAt(26, 26), RED);
    }
};

TEST_F(BufferDrawTest, ArraysDrawFromSystemMemoryAndBufferObjects)
{
    // The two counts lie on either side of 64 vertices, where a buffer moves from system memory to
    // a buffer object.
    for (std::uint32_t count : {3u, 100u}) {
        VertexBufferRefPtr vertices = makeQuad(count);
        // Vertex 2 would be the upper right corner; the triangle is 0, 1, 3.
        {
            DisplayBufferLock lock(*vertices, BufferBase::LOCK_READ_WRITE);
            auto* v = lock.as<Vertex>();
            // The upper left corner can be copied from vertex 3 in the larger buffer. With three
            // vertices there is no such element, so the corner is written out.
            if (count > 3)
                v[2] = v[3];
            else
                v[2] = Vertex{-1, 1, 0, {0, 255, 0, 255}};
        }
        draw(*vertices, nullptr, 3);
        // The kind is read after the draw because a buffer that was never bound has not decided
        // yet.
        EXPECT_EQ(vertices->getDevice().getMemoryKind(),
                  count < 64 ? Kind::MEMORY_SYSTEM : Kind::MEMORY_BUFFER_OBJECT);
        expectLowerLeftTriangle();
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferDrawTest, IndicesOfEverySizeDrawTheTriangle)
{
    for (std::uint32_t indexSize : {1u, 2u, 4u}) {
        VertexBufferRefPtr vertices = makeQuad(4);
        // Vertices 0, 1 and 3 are the lower left, lower right and upper left corners, which make
        // the expected triangle without changing the quad.
        IndexBufferRefPtr indices = makeIndices(indexSize, {0, 1, 3});
        draw(*vertices, indices.get(), 3);
        SCOPED_TRACE(indexSize);
        expectLowerLeftTriangle();
        // Four vertices stay in system memory, and the indices follow them there whatever their
        // element size.
        EXPECT_EQ(indices->getDevice().getMemoryKind(), Kind::MEMORY_SYSTEM);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferDrawTest, IndicesTakeTheMemoryOfTheirFirstVertices)
{
    VertexBufferRefPtr small = makeQuad(10);
    VertexBufferRefPtr large = makeQuad(1000);
    IndexBufferRefPtr first = makeIndices(2, {0, 1, 3});
    draw(*small, first.get(), 3);
    // The indices settled on system memory with the small vertices and keep it here, so this draw
    // combines indices in system memory with vertices in a buffer object.
    draw(*large, first.get(), 3);
    EXPECT_EQ(first->getDevice().getMemoryKind(), Kind::MEMORY_SYSTEM);
    expectLowerLeftTriangle();

    IndexBufferRefPtr second = makeIndices(2, {0, 1, 3});
    draw(*large, second.get(), 3);
    EXPECT_EQ(second->getDevice().getMemoryKind(), Kind::MEMORY_BUFFER_OBJECT);
    expectLowerLeftTriangle();

    // Writing the indices after the first draw re-uploads them.
    {
        DisplayBufferLock lock(*second, BufferBase::LOCK_WRITE);
        // The list becomes 1, 2, 3: lower right, upper right, upper left. That is the other half
        // of the quad, so the two pixels must trade colours. If the buffer object kept the old
        // indices, the lower left half would be green again.
        quarn::graphics::IndexBuffer::writeIndex(lock.data(), 2, 0, 1);
        quarn::graphics::IndexBuffer::writeIndex(lock.data(), 2, 1, 2);
        quarn::graphics::IndexBuffer::writeIndex(lock.data(), 2, 2, 3);
    }
    {
        DisplayBufferLock lock(*large, BufferBase::LOCK_READ_WRITE);
        lock.as<Vertex>()[2] = Vertex{1, 1, 0, {0, 255, 0, 255}};
    }
    draw(*large, second.get(), 3);
    EXPECT_EQ(pixelAt(26, 26), GREEN);
    EXPECT_EQ(pixelAt(6, 6), RED);

    // A clone decides again at its first draw.
    IndexBufferRefPtr clone(static_cast<OpenGLIndexBuffer*>(second->clone()));
    EXPECT_FALSE(clone->isCompiled());
    EXPECT_EQ(clone->getDevice().getMemoryKind(), Kind::MEMORY_UNDECIDED);
    // Drawn with ten vertices, the clone settles on system memory although its source lives in a
    // buffer object.
    draw(*small, clone.get(), 3);
    EXPECT_EQ(clone->getDevice().getMemoryKind(), Kind::MEMORY_SYSTEM);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(BufferDrawTest, EmptyIndicesDrawTheArraysWithTheirType)
{
    VertexBufferRefPtr vertices = makeQuad(4);
    // The vertices ask for points and the empty index buffer for triangles. Points would colour
    // just the corners and leave pixel (6, 6) red, so a green pixel there proves that the index
    // buffer's type was used.
    vertices->setPrimitiveType(OpenGLVertexBuffer::POINT_LIST);
    {
        DisplayBufferLock lock(*vertices, BufferBase::LOCK_READ_WRITE);
        lock.as<Vertex>()[2] = Vertex{-1, 1, 0, {0, 255, 0, 255}};
    }
    IndexBufferRefPtr empty(new OpenGLIndexBuffer(OpenGLIndexBuffer::USAGE_STATIC_DRAW, m_display));
    empty->setPrimitiveType(OpenGLIndexBuffer::TRIANGLE_LIST);
    draw(*vertices, empty.get(), 3);
    expectLowerLeftTriangle();
}

TEST_F(BufferDrawTest, BindSetsTheFixedArraysWithFixedTypes)
{
    // The attributes pack in the order they are added: position at 0, normal at 12, texture
    // coordinates at 24, four float colours at 32 and the tangent at 48. The stride is therefore
    // 60 bytes.
    VertexFormat format;
    format.addAttribute(VertexAttribute::POSITION);
    format.addAttribute(VertexAttribute::NORMAL);
    format.addAttribute(VertexAttribute::TEXTURE_COORD0);
    format.addAttribute(
        VertexAttribute(VertexAttribute::COLOR.getIdentifier(), 4, VertexAttribute::TYPE_FLOAT));
    format.addAttribute(VertexAttribute(quarn::core::Identifier("tangent"), 3, VertexAttribute::TYPE_FLOAT));
    VertexBufferRefPtr vertices(new OpenGLVertexBuffer(OpenGLVertexBuffer::USAGE_STATIC_DRAW, m_display));
    vertices->setFormat(format);
    // 64 is the smallest count that gets a buffer object. Nothing is drawn, so the vertices need
    // no contents.
    vertices->setCount(64);
    vertices->bind(0);
    // This must hold before the pointers are checked: with a buffer object bound they are byte
    // offsets into it, whereas in system memory they would be addresses.
    ASSERT_EQ(vertices->getDevice().getMemoryKind(), Kind::MEMORY_BUFFER_OBJECT);
    auto pointerOf = [](GLenum name) {
        void* pointer = nullptr;
        glGetPointerv(name, &pointer);
        return reinterpret_cast<std::uintptr_t>(pointer);
    };
    auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(pointerOf(GL_VERTEX_ARRAY_POINTER), 0u);
    EXPECT_EQ(pointerOf(GL_NORMAL_ARRAY_POINTER), 12u);
    EXPECT_EQ(pointerOf(GL_TEXTURE_COORD_ARRAY_POINTER), 24u);
    EXPECT_EQ(pointerOf(GL_COLOR_ARRAY_POINTER), 32u);
    EXPECT_EQ(integer(GL_VERTEX_ARRAY_STRIDE), 60);
    EXPECT_EQ(integer(GL_TEXTURE_COORD_ARRAY_SIZE), 2);
    // Colours are bound as bytes whatever the format declares.
    EXPECT_EQ(integer(GL_COLOR_ARRAY_TYPE), GL_UNSIGNED_BYTE);
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING_ARB),
              static_cast<GLint>(vertices->getDevice().getBufferObject()));
    vertices->unbind();
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(integer(GL_ARRAY_BUFFER_BINDING_ARB), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Records the generic attributes a vertex buffer hands it.
class RecordingCompilation : public quarn::graphics::ShaderProgramCompilation
{
public:
    explicit RecordingCompilation(std::vector<std::string>& bound) : m_bound(bound) {}
    void bindGenericVertexAttribute(const VertexAttribute& attribute, std::int32_t stride, const void*) override
    {
        m_bound.push_back(attribute.getIdentifier().decode() + "/" + std::to_string(stride));
    }

private:
    std::vector<std::string>& m_bound;
};

// A vertex program without code, whose compilations write to the same vector. It lets the test see
// what a vertex buffer passes on without building a real shader.
class RecordingProgram : public quarn::graphics::ShaderProgram
{
public:
    explicit RecordingProgram(std::vector<std::string>& bound) : ShaderProgram(0), m_bound(bound) {}
    void getListing(std::string&) const override {}
    quarn::graphics::ShaderProgramCompilation* createCompilation() override
    {
        return new RecordingCompilation(m_bound);
    }

protected:
    void loadCodeImpl(const char*, std::size_t, const std::string&) override {}

private:
    std::vector<std::string>& m_bound;
};

TEST_F(BufferDrawTest, GenericAttributesGoToTheCompilationInEffectAndTheVertexColourReturns)
{
    VertexFormat format;
    format.addAttribute(VertexAttribute::POSITION);
    format.addAttribute(VertexAttribute::COLOR);
    format.addAttribute(VertexAttribute(quarn::core::Identifier("tangent"), 3, VertexAttribute::TYPE_FLOAT));
    VertexBufferRefPtr vertices(new OpenGLVertexBuffer(OpenGLVertexBuffer::USAGE_STATIC_DRAW, m_display));
    vertices->setFormat(format);
    vertices->setCount(4);

    // Declared before the program state, so it is destroyed after the objects that refer to it.
    std::vector<std::string> bound;
    quarn::core::RefPtr<quarn::graphics::ShaderProgramState> programs(m_display->createShaderProgramState());
    programs->setVertexProgram(quarn::graphics::ShaderProgramRefPtr(new RecordingProgram(bound)));
    programs->apply();
    // Applying the state is what creates its compilation. Without one there would be nothing to
    // receive the tangent.
    ASSERT_TRUE(programs->getCompilation());
    quarn::core::RefPtr<quarn::graphics::MaterialState> material(m_display->createMaterialState());
    material->setVertexColor(quarn::graphics::Color(0.25f, 0.5f, 0.75f));
    quarn::graphics::Shader& current = m_display->renderStateCache().getCurrentStates();
    // bind looks up the compilation, and unbind the vertex colour, in the cache's current states,
    // so both are entered there by hand.
    current.setShaderProgramState(programs.get());
    current.setMaterialState(material.get());

    // White differs from the material's colour, so the values read after unbind must have been set
    // by it.
    glColor4f(1, 1, 1, 1);
    vertices->bind(0);
    // Position and colour have fixed arrays and do not appear here; the tangent has none and goes
    // to the compilation.
    EXPECT_EQ(bound, (std::vector<std::string>{"tangent/" + std::to_string(format.getStride())}));
    vertices->unbind();
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    m_display->renderStateCache().invalidate();
}

TEST_F(BufferDrawTest, ClonesDrawFromTheirOwnDeviceCopy)
{
    VertexBufferRefPtr original = makeQuad(100);
    {
        DisplayBufferLock lock(*original, BufferBase::LOCK_READ_WRITE);
        lock.as<Vertex>()[2] = Vertex{-1, 1, 0, {0, 255, 0, 255}};
    }
    draw(*original, nullptr, 3);
    VertexBufferRefPtr clone(static_cast<OpenGLVertexBuffer*>(original->clone()));
    EXPECT_FALSE(clone->isCompiled());
    EXPECT_EQ(clone->getDevice().getMemoryKind(), Kind::MEMORY_UNDECIDED);
    EXPECT_EQ(clone->getFormat(), original->getFormat());
    // Dropping the original before the clone is drawn shows that the clone does not depend on the
    // original's buffer object.
    original = nullptr;
    draw(*clone, nullptr, 3);
    EXPECT_EQ(clone->getDevice().getMemoryKind(), Kind::MEMORY_BUFFER_OBJECT);
    expectLowerLeftTriangle();
}

TEST_F(BufferDrawTest, ABufferWhoseDeviceCopyFailedCompilesAgainAtItsNextBind)
{
    VertexBufferRefPtr vertices = makeQuad(100);
    {
        DisplayBufferLock lock(*vertices, BufferBase::LOCK_READ_WRITE);
        lock.as<Vertex>()[2] = Vertex{-1, 1, 0, {0, 255, 0, 255}};
    }
    // The entry point is a global function pointer, so the replacement affects every buffer until
    // it is put back. EXPECT_THROW catches the exception and lets the test go on, so the line that
    // restores it is reached.
    PFNGLMAPBUFFERARBPROC map = glMapBufferARB;
    glMapBufferARB = [](GLenum, GLenum) -> void* { return nullptr; };
    EXPECT_THROW(vertices->bind(0), quarn::core::Exception);
    glMapBufferARB = map;
    // A failed upload must not mark the buffer as compiled, or the draw below would use a device
    // copy that was never filled.
    EXPECT_FALSE(vertices->isCompiled());
    draw(*vertices, nullptr, 3);
    EXPECT_NE(vertices->getDevice().getBufferObject(), 0u);
    expectLowerLeftTriangle();
}

TEST_F(BufferDrawTest, DisplayReopenRebuildsWhatIsDrawn)
{
    VertexBufferRefPtr vertices = makeQuad(100);
    IndexBufferRefPtr indices = makeIndices(2, {0, 1, 3});
    draw(*vertices, indices.get(), 3);
    m_display->close();
    // The counter is static and covers vertices and indices together, so zero means that closing
    // released both device copies.
    EXPECT_EQ(OpenGLDisplayBuffer::getAllocatedBytes(), 0u);
    openDisplay();
    // The buffer object is there before anything is drawn, so reopening the display rebuilds it
    // without waiting for a bind. Identity is OpenGL's initial value for the matrices, so the
    // calls in SetUp are not repeated.
    EXPECT_NE(vertices->getDevice().getBufferObject(), 0u);
    draw(*vertices, indices.get(), 3);
    expectLowerLeftTriangle();
}

} // namespace
} // namespace quarn::opengl
