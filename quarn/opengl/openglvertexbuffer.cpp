/*
 * Feeds vertex data to OpenGL's client-side arrays and draws from them. bind() compiles the device
 * buffer if needed, binds it and points one array at each attribute it can serve; draw() then
 * issues the call, with or without indices, and unbind() switches the fixed-function arrays off
 * again. draw() does not bind the vertices itself, so the order is bind, draw, unbind. The display
 * supplies the capabilities that decide which extension arrays may be used, and its render state
 * cache supplies the shader program and material in effect.
 */
#include "quarn/opengl/openglvertexbuffer.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/displaybufferlock.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/vertexattributeids.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/opengldisplaycaps.h"
#include "quarn/opengl/openglindexbuffer.h"

namespace quarn::opengl {

using quarn::graphics::VertexAttribute;
namespace ids = quarn::graphics::vertexattributeids;

namespace {

// Null without a display and also for one whose capabilities are not OpenGL's; hasExtension() then
// answers false, and the optional arrays are left out.
const OpenGLDisplayCaps* openGLCaps(quarn::graphics::Display* display)
{
    return display ? dynamic_cast<const OpenGLDisplayCaps*>(&display->getCapabilities()) : nullptr;
}

bool hasExtension(quarn::graphics::Display* display, OpenGLDisplayCaps::Extension extension)
{
    const OpenGLDisplayCaps* caps = openGLCaps(display);
    return caps && caps->has(extension);
}

// The states the display's cache last applied, or null without a display.
const quarn::graphics::Shader* currentShader(quarn::graphics::Display* display)
{
    return display ? &display->renderStateCache().getCurrentStates() : nullptr;
}

// The compilation of the program state in effect: generic attributes are its
// to bind.
quarn::graphics::ShaderProgramCompilation* currentCompilation(quarn::graphics::Display* display)
{
    const quarn::graphics::Shader* shader = currentShader(display);
    const quarn::graphics::ShaderProgramState* programs = shader ? shader->getShaderProgramState() : nullptr;
    return programs ? programs->getCompilation() : nullptr;
}

} // namespace

// The base class takes ownership of the device buffer made here; the methods below reach it as
// m_device.
OpenGLVertexBuffer::OpenGLVertexBuffer(Usage usage, quarn::graphics::Display* display)
    : DeviceBackedBuffer(usage, std::make_unique<OpenGLDisplayBuffer>(usage, display, false))
{
}

// A copy gets a device buffer of its own, compiled when first bound.
OpenGLVertexBuffer::OpenGLVertexBuffer(const OpenGLVertexBuffer& other)
    : DeviceBackedBuffer(other, std::make_unique<OpenGLDisplayBuffer>(other.getUsage(), other.m_device->getDisplay(), false))
{
}

quarn::graphics::VertexBuffer* OpenGLVertexBuffer::clone() const
{
    return new OpenGLVertexBuffer(*this);
}

void OpenGLVertexBuffer::bind(int)
{
    if (!isCompiled())
        compile(nullptr);
    // Must come before the pointer calls: OpenGL ties an array to the buffer object bound when its
    // pointer is set, and reads the pointer as an offset into that object. With none bound it is a
    // memory address.
    m_device->bind(0);
    const auto* base = static_cast<const std::uint8_t*>(m_device->getDrawPointer());
    const auto stride = static_cast<GLsizei>(getFormat().getStride());
    bool multitexture = glClientActiveTextureARB &&
                        hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_ARB_MULTITEXTURE);
    // Component types are fixed per array: floats, bytes for the colours.
    for (const VertexAttribute& attribute : getFormat().getAttributes()) {
        // Attributes are interleaved. With a stride of 24 and a normal at offset 12, the normal of
        // vertex 2 is read at base + 60.
        const std::uint8_t* pointer = base + attribute.getOffset();
        GLint count = attribute.getSize();
        quarn::core::Identifier id = attribute.getIdentifier();
        if (id == ids::POSITION) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(count, GL_FLOAT, stride, pointer);
        } else if (id == ids::NORMAL) {
            glEnableClientState(GL_NORMAL_ARRAY);
            glNormalPointer(GL_FLOAT, stride, pointer);
        } else if (id == ids::COLOR) {
            glEnableClientState(GL_COLOR_ARRAY);
            // Unsigned colour bytes are scaled by OpenGL to the range 0 to 1, so 255 becomes 1.
            glColorPointer(count, GL_UNSIGNED_BYTE, stride, pointer);
        } else if (id == ids::SECONDARY_COLOR) {
            // Where the extension is missing the attribute is passed over and the rest of the
            // format still gets bound.
            if (glSecondaryColorPointerEXT &&
                hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_EXT_SECONDARY_COLOR)) {
                glEnableClientState(GL_SECONDARY_COLOR_ARRAY_EXT);
                glSecondaryColorPointerEXT(count, GL_UNSIGNED_BYTE, stride, pointer);
            }
        } else if (id == ids::FOG_COORD) {
            if (glFogCoordPointerEXT &&
                hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_EXT_FOG_COORD)) {
                glEnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
                glFogCoordPointerEXT(GL_FLOAT, stride, pointer);
                // Fog goes by fragment depth by default; this makes it use the values of the array
                // instead.
                glFogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
            }
        } else if (int set = ids::textureCoordinateSet(id); set >= 0) {
            // The client unit chosen here is separate from the one glActiveTextureARB selects; it
            // decides which coordinate array the next two calls change. Set 1 goes to unit 1.
            if (multitexture)
                glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(set));
            glTexCoordPointer(count, GL_FLOAT, stride, pointer);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        } else if (quarn::graphics::ShaderProgramCompilation* compilation =
                       currentCompilation(m_device->getDisplay())) {
            // Without a shader program in effect a generic attribute is not drawn.
            compilation->bindGenericVertexAttribute(attribute, stride, pointer);
        }
    }
}

// Repeats the tests of bind(), so a fixed-function array that was enabled there is disabled here.
// The two must change together: an array left enabled would be read by the next draw through an
// old pointer.
void OpenGLVertexBuffer::unbind()
{
    bool multitexture = glClientActiveTextureARB &&
                        hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_ARB_MULTITEXTURE);
    for (const VertexAttribute& attribute : getFormat().getAttributes()) {
        quarn::core::Identifier id = attribute.getIdentifier();
        if (id == ids::POSITION) {
            glDisableClientState(GL_VERTEX_ARRAY);
        } else if (id == ids::NORMAL) {
            glDisableClientState(GL_NORMAL_ARRAY);
        } else if (id == ids::COLOR) {
            glDisableClientState(GL_COLOR_ARRAY);
        } else if (id == ids::SECONDARY_COLOR) {
            if (glSecondaryColorPointerEXT &&
                hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_EXT_SECONDARY_COLOR))
                glDisableClientState(GL_SECONDARY_COLOR_ARRAY_EXT);
        } else if (id == ids::FOG_COORD) {
            if (glFogCoordPointerEXT &&
                hasExtension(m_device->getDisplay(), OpenGLDisplayCaps::OGL_EXT_FOG_COORD))
                glDisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
        } else if (int set = ids::textureCoordinateSet(id); set >= 0) {
            if (multitexture)
                glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(set));
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
    }
    // The colour array leaves the current colour at the last vertex's.
    const quarn::graphics::Shader* shader = currentShader(m_device->getDisplay());
    // Without a display or a material state in effect the current colour stays as it is.
    if (const quarn::graphics::MaterialState* material = shader ? shader->getMaterialState() : nullptr) {
        const quarn::graphics::Color& color = material->getVertexColor();
        glColor4f(color.r, color.g, color.b, color.a);
    }
    m_device->unbind();
}

unsigned OpenGLVertexBuffer::getGLMode(std::int32_t primitiveType)
{
    switch (primitiveType) {
    case TRIANGLE_LIST:
        return GL_TRIANGLES;
    case LINE_LIST:
        return GL_LINES;
    case TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case LINE_STRIP:
        return GL_LINE_STRIP;
    case TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    default:
        // Unknown primitive types are drawn as points too.
        return GL_POINTS;
    }
}

unsigned OpenGLVertexBuffer::getGLIndexType(std::uint32_t indexSize)
{
    switch (indexSize) {
    case 1:
        return GL_UNSIGNED_BYTE;
    case 4:
        return GL_UNSIGNED_INT;
    // Covers size 2 and any size not listed, which is then read as 16-bit indices.
    default:
        return GL_UNSIGNED_SHORT;
    }
}

// Both first and count are in vertices, or in indices when there are some, not in primitives: a
// count of 6 in a triangle list draws two triangles.
void OpenGLVertexBuffer::draw(quarn::graphics::IndexBuffer* indices, std::uint32_t first, std::int32_t count)
{
    if (getSizeInBytes() == 0)
        return;
    // An index buffer sets the primitive type even if it is empty and the vertices are then drawn
    // in plain order.
    GLenum mode = getGLMode(indices ? indices->getPrimitiveType() : getPrimitiveType());
    if (!indices || indices->getSizeInBytes() == 0) {
        glDrawArrays(mode, static_cast<GLint>(first), count);
        return;
    }
    std::uint32_t indexSize = indices->getElementSize();
    GLenum indexType = getGLIndexType(indexSize);
    if (!indices->isCompiled())
        indices->compile(this);
    // Tells an index buffer with an OpenGL device buffer from one made for another display.
    if (auto* openGLIndices = dynamic_cast<OpenGLIndexBuffer*>(indices)) {
        openGLIndices->bind(0);
        const auto* base = static_cast<const std::uint8_t*>(openGLIndices->getDevice().getDrawPointer());
        // The offset is in bytes: first = 6 with 2-byte indices starts 12 bytes in. Widening first
        // before the product avoids a 32-bit overflow where std::size_t is larger.
        glDrawElements(mode, count, indexType, base + std::size_t(first) * indexSize);
        // Released at once, since a bound element buffer would make OpenGL take a later index
        // pointer into system memory for an offset.
        openGLIndices->unbind();
        return;
    }
    // Indices of another display are read from their system memory.
    quarn::graphics::DisplayBufferLock lock(*indices, quarn::core::BufferBase::LOCK_READ);
    // The lock lives until the function returns, and OpenGL has read indices in client memory by
    // the time the call comes back, so the data stays valid long enough.
    glDrawElements(mode, count, indexType, lock.data() + std::size_t(first) * indexSize);
}

} // namespace quarn::opengl
