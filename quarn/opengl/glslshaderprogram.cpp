/*
 * Compiles GLSL shaders and links them into program objects through the ARB shader-object
 * interface. A GLSLShaderProgram holds one compiled shader and recompiles it from its kept source
 * when the shader object is gone. Its createCompilation() hands out a GLSLCompilation, which makes
 * a program object, attaches the shaders to it in linkProgram() and links it. Binding then selects
 * that object and sends the uniforms, so a successful link() has to come before any bind. Both
 * classes reset their handle to 0 on deletion and call OpenGL for it only while the display is
 * open.
 */
#include "quarn/opengl/glslshaderprogram.h"

#include <vector>

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/io/parseexception.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/programsupport.h"

namespace quarn::opengl {

namespace {

using quarn::graphics::ShaderProgram;
using quarn::graphics::Uniform;

void requireShaderObjects()
{
    // The entry point is tested as well as the extension, since calling it through a null pointer
    // would crash.
    if (!displayHasExtension(OpenGLDisplayCaps::OGL_ARB_SHADER_OBJECTS) || !glCreateShaderObjectARB)
        QUARN_THROW(quarn::core::Exception, "GLSL shaders not supported!");
}

std::string infoLog(GLhandleARB object)
{
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length < 1)
        return std::string();
    // The extra zeroed element keeps the text terminated whatever the driver writes: a length of
    // 20 gives 21 characters. A length of 1 is the terminator alone and yields an empty string.
    std::vector<GLcharARB> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetInfoLogARB(object, length, nullptr, log.data());
    return std::string(log.data());
}

// Sends one uniform's value by its type; counts and types it cannot send
// are left out.
void upload(GLint location, const Uniform& uniform, const void* context)
{
    const void* value = uniform.getValue(context);
    const auto* floats = static_cast<const GLfloat*>(value);
    const auto count = static_cast<GLsizei>(uniform.getCount());
    if (!value)
        return;
    // The glUniform calls act on the program object in use, so bindProgram() selects it before it
    // comes here.
    switch (uniform.getType()) {
    case Uniform::TYPE_FLOAT: glUniform1fARB(location, floats[0]); break;
    case Uniform::TYPE_VECTOR:
        if (count == 2)
            glUniform2fARB(location, floats[0], floats[1]);
        else if (count == 3)
            glUniform3fARB(location, floats[0], floats[1], floats[2]);
        else if (count == 4)
            glUniform4fARB(location, floats[0], floats[1], floats[2], floats[3]);
        break;
    case Uniform::TYPE_MATRIX: glUniformMatrix4fvARB(location, 1, GL_FALSE, floats); break;
    case Uniform::TYPE_FLOAT_ARRAY: glUniform1fvARB(location, count, floats); break;
    // The count is in floats, while OpenGL wants whole vectors: 8 floats are sent as 2 vectors,
    // and 10 also as 2, because the division drops the rest. The matrix array below divides by 16
    // in the same way.
    case Uniform::TYPE_VECTOR_ARRAY: glUniform4fvARB(location, count / 4, floats); break;
    case Uniform::TYPE_MATRIX_ARRAY: glUniformMatrix4fvARB(location, count / 16, GL_FALSE, floats); break;
    case Uniform::TYPE_INT:
    case Uniform::TYPE_SAMPLER: glUniform1iARB(location, *static_cast<const GLint*>(value)); break;
    default: break;
    }
}

// Links the shaders of a program state into one program object and feeds
// it the uniforms by name.
class GLSLCompilation : public quarn::graphics::ShaderProgramCompilation
{
public:
    ~GLSLCompilation() override { deleteProgram(); }

    void link() override
    {
        requireShaderObjects();
        deleteProgram();
        m_program = glCreateProgramObjectARB();
        if (!m_program)
            QUARN_THROW(quarn::core::Exception, "glCreateProgramObjectARB() failed!");
        // The program object has to exist by now, because linkProgram() attaches each shader to
        // it.
        ShaderProgramCompilation::link();
        glLinkProgramARB(m_program);
        const std::string log = infoLog(m_program);
        // A driver may also write a log for a link that succeeded, so the text only warns and the
        // link status below decides.
        if (!log.empty())
            QUARN_LOG(LOG_WARNING) << log << std::endl;
        GLint linked = GL_FALSE;
        glGetObjectParameterivARB(m_program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        if (!linked) {
            // Deletes the rejected program object and clears m_linked before the exception leaves,
            // so the compilation does not pass for linked.
            unlink();
            QUARN_THROW(quarn::core::Exception, "glLinkProgram() failed!");
        }
    }

    void unlink() override
    {
        m_linked = false;
        deleteProgram();
    }

    void bindGenericVertexAttribute(const quarn::graphics::VertexAttribute& attribute, std::int32_t stride,
                                    const void* data) override
    {
        const std::string name = attribute.getIdentifier().decode();
        const GLint location = glGetAttribLocationARB(m_program, name.c_str());
        // OpenGL answers -1 both for a name the shaders lack and for an attribute the linker
        // dropped as unused. The error flag is read to clear it, so that a later check does not
        // report it again.
        if (location < 0) {
            glGetError();
            QUARN_THROW(quarn::core::Exception, "Generic vertex attribute '" + name + "' does not exist!");
        }
        glVertexAttribPointerARB(static_cast<GLuint>(location), attribute.getSize(), GL_FLOAT, GL_FALSE, stride, data);
        glEnableVertexAttribArrayARB(static_cast<GLuint>(location));
    }

protected:
    void linkProgram(ShaderProgram& program, UniformSlots&) override
    {
        // A program dropped with the display's device objects comes back
        // from its kept source when it is next bound.
        program.restore();
        // The cast is unchecked: every program linked here must be a GLSLShaderProgram.
        const auto& glsl = static_cast<const GLSLShaderProgram&>(program);
        glAttachObjectARB(m_program, glsl.getShader());
    }

    void bindProgram(ShaderProgram& program, UniformSlots& uniforms, const void* context) override
    {
        // Without a program object the status stays GL_FALSE, so binding before link() or after
        // unlink() throws.
        GLint linked = GL_FALSE;
        if (m_program)
            glGetObjectParameterivARB(m_program, GL_OBJECT_LINK_STATUS_ARB, &linked);
        if (!linked)
            QUARN_THROW(quarn::core::Exception, "Invalid link status!");
        glUseProgramObjectARB(m_program);
        for (UniformSlot& slot : uniforms) {
            // A negative location marks a slot not looked up yet. The name is resolved on the
            // first bind and the stored location serves later ones, while the value is sent on
            // every bind.
            if (slot.location < 0) {
                const std::string& name = slot.uniform->getName();
                const GLint location = glGetUniformLocationARB(m_program, name.c_str());
                if (location == -1) {
                    // Deselects the program before throwing, so later drawing does not run with
                    // half of its uniforms set.
                    glUseProgramObjectARB(0);
                    QUARN_THROW(quarn::core::Exception,
                                "OpenGL Error: Uniform '" + name + "' not found in '" + program.toString() + "'!");
                }
                slot.location = location;
            }
            upload(slot.location, *slot.uniform, context);
        }
    }

    // The program object stays in use until another one is selected.
    void unbindProgram(ShaderProgram&) override {}

private:
    void deleteProgram()
    {
        if (m_program && isDisplayOpen())
            glDeleteObjectARB(m_program);
        m_program = 0;
    }

    GLhandleARB m_program = 0;
};

} // namespace

GLSLShaderProgram::~GLSLShaderProgram() { deleteShader(); }

void GLSLShaderProgram::getListing(std::string&) const {}

quarn::graphics::ShaderProgramCompilation* GLSLShaderProgram::createCompilation() { return new GLSLCompilation(); }

void GLSLShaderProgram::unloadImpl() { deleteShader(); }

void GLSLShaderProgram::restoreImpl()
{
    // An object left by a failed compile is not 0 either, so it is not compiled again here.
    if (!m_shader)
        loadCodeImpl(getCode().data(), getCode().size(), getSourcePath());
}

void GLSLShaderProgram::loadCodeImpl(const char* code, std::size_t length, const std::string& origin)
{
    requireShaderObjects();
    deleteShader();
    m_shader = glCreateShaderObjectARB(m_type == quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM
                                           ? GL_VERTEX_SHADER_ARB
                                           : GL_FRAGMENT_SHADER_ARB);
    const GLcharARB* text = code;
    // The length is passed explicitly, so the source needs no terminating null.
    const auto textLength = static_cast<GLint>(length);
    glShaderSourceARB(m_shader, 1, &text, &textLength);
    glCompileShaderARB(m_shader);
    GLint compiled = GL_FALSE;
    glGetObjectParameterivARB(m_shader, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled)
        return;
    // The shader object is kept after a failure; the next load or unload deletes it.
    std::string log = infoLog(m_shader);
    if (log.empty())
        log = "Unknown error";
    quarn::io::ParseException error(log, QUARN_SOURCE_POSITION);
    error.setFileName(origin);
    throw error;
}

void GLSLShaderProgram::deleteShader()
{
    // OpenGL only marks a shader that is still attached to a program object, and frees it once it
    // is detached.
    if (m_shader && isDisplayOpen())
        glDeleteObjectARB(m_shader);
    m_shader = 0;
}

} // namespace quarn::opengl
