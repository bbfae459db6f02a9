/*
 * Loads ARB assembly programs into OpenGL and feeds them their uniforms. loadCodeImpl() turns
 * source text into a program object, or throws with the error's position; the compilation class
 * binds that object, enables its target and sends the uniforms, and later undoes the binding. Both
 * sides meet in m_programId, where 0 means that no program object exists and restoreImpl() has to
 * load the kept source again. The calls work on the current context, and a program must be bound
 * before its text or parameters are sent.
 */
#include "quarn/opengl/openglshaderprogram.h"

#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/shaderprogramcompilation.h"
#include "quarn/io/parseexception.h"
#include "quarn/opengl/extensions.h"
#include "quarn/opengl/programsupport.h"

namespace quarn::opengl {

namespace {

using quarn::graphics::ShaderProgram;
using quarn::graphics::Uniform;

// Writes one uniform into local parameters from index on; answers the next
// free index.
GLuint setLocalParameters(GLenum target, GLuint index, const Uniform& uniform, const void* context)
{
    // A uniform without a value takes no parameter, so the next one gets its index. With a float,
    // a matrix and a vector, all set, the float lands in parameter 0, the matrix in 1 to 4 and the
    // vector in 5.
    const void* value = uniform.getValue(context);
    if (!value)
        return index;
    const auto* floats = static_cast<const GLfloat*>(value);
    switch (uniform.getType()) {
    case Uniform::TYPE_FLOAT: glProgramLocalParameter4fARB(target, index, floats[0], 0.0f, 0.0f, 0.0f); return index + 1;
    case Uniform::TYPE_INT:
    case Uniform::TYPE_SAMPLER:
        // Local parameters are four floats wide, so integers and sampler numbers are converted and
        // padded with zeros.
        glProgramLocalParameter4fARB(target, index, static_cast<GLfloat>(*static_cast<const GLint*>(value)), 0.0f,
                                     0.0f, 0.0f);
        return index + 1;
    case Uniform::TYPE_VECTOR:
        glProgramLocalParameter4fARB(target, index, floats[0], floats[1], floats[2], floats[3]);
        return index + 1;
    case Uniform::TYPE_MATRIX:
        // Column-by-column storage: row r is elements r, r + 4, r + 8, r + 12.
        for (GLuint row = 0; row < 4; ++row)
            glProgramLocalParameter4fARB(target, index + row, floats[row], floats[row + 4], floats[row + 8],
                                         floats[row + 12]);
        return index + 4;
    default: return index;
    }
}

class OpenGLShaderProgramCompilation : public quarn::graphics::ShaderProgramCompilation
{
protected:
    void bindProgram(ShaderProgram& program, UniformSlots& uniforms, const void* context) override
    {
        // A program dropped with the display's device objects comes back
        // from its kept source when it is next bound.
        program.restore();
        // The cast is unchecked: a compilation made by createCompilation() below must be given
        // programs of this class.
        auto& arb = static_cast<OpenGLShaderProgram&>(program);
        const GLenum target = arb.getTarget();
        // Comes before the uniforms because glProgramLocalParameter4fARB writes into whichever
        // program is bound to the target.
        glBindProgramARB(target, arb.getProgramId());
        glEnable(target);
        GLuint index = 0;
        for (UniformSlot& slot : uniforms)
            index = setLocalParameters(target, index, *slot.uniform, context);
    }

    void unbindProgram(ShaderProgram& program) override
    {
        const GLenum target = static_cast<OpenGLShaderProgram&>(program).getTarget();
        // With the target disabled, fixed-function processing takes this stage over again.
        glBindProgramARB(target, 0);
        glDisable(target);
    }
};

} // namespace

OpenGLShaderProgram::~OpenGLShaderProgram()
{
    // Deleting needs a live context, so nothing is sent once the display is closed.
    if (m_programId && isDisplayOpen())
        glDeleteProgramsARB(1, &m_programId);
}

void OpenGLShaderProgram::getListing(std::string& listing) const { listing = getCode(); }

quarn::graphics::ShaderProgramCompilation* OpenGLShaderProgram::createCompilation()
{
    return new OpenGLShaderProgramCompilation();
}

unsigned OpenGLShaderProgram::getTarget() const
{
    return m_type == quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM ? GL_VERTEX_PROGRAM_ARB
                                                                          : GL_FRAGMENT_PROGRAM_ARB;
}

void OpenGLShaderProgram::unloadImpl()
{
    if (!m_programId)
        return;
    // Taken out of use first, so that the target does not stay enabled with a program about to be
    // deleted.
    glBindProgramARB(getTarget(), 0);
    glDisable(getTarget());
    if (isDisplayOpen()) {
        glDeleteProgramsARB(1, &m_programId);
        m_programId = 0;
    }
}

void OpenGLShaderProgram::restoreImpl()
{
    // Costs nothing while an id exists. Otherwise the kept source takes the same path as a first
    // load and can throw the same exceptions.
    if (!m_programId)
        loadCodeImpl(getCode().data(), getCode().size(), getSourcePath());
}

void OpenGLShaderProgram::loadCodeImpl(const char* code, std::size_t length, const std::string& origin)
{
    const bool vertex = m_type == quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM;
    // Both tests count: the extension must be reported and its entry point found, or the calls
    // below would go through a null pointer.
    if (vertex && (!displayHasExtension(OpenGLDisplayCaps::OGL_ARB_VERTEX_PROGRAM) || !glGenProgramsARB))
        QUARN_THROW(quarn::core::Exception, "ARB_vertex_program not supported!");
    if (!vertex && (!displayHasExtension(OpenGLDisplayCaps::OGL_ARB_FRAGMENT_PROGRAM) || !glGenProgramsARB))
        QUARN_THROW(quarn::core::Exception, "ARB_fragment_program not supported!");
    // Loading again replaces the earlier program object, which would otherwise leak when the id is
    // overwritten.
    if (m_programId && isDisplayOpen())
        glDeleteProgramsARB(1, &m_programId);
    m_programId = 0;
    // An error left by someone else must not be taken for ours.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    glGenProgramsARB(1, &m_programId);
    const GLenum target = getTarget();
    glBindProgramARB(target, m_programId);
    glProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(length), code);
    // OpenGL reports a program text it cannot load as GL_INVALID_OPERATION.
    if (glGetError() == GL_INVALID_OPERATION) {
        // Stays at -1 if OpenGL names no place, which selects the exception without source text
        // further down.
        GLint position = -1;
        glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
        const auto* text = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        // Copied before the program is deleted, since the text belongs to OpenGL; a null or empty
        // one gets a stand-alone message.
        const std::string message = text && *text ? text : "Unknown error";
        glBindProgramARB(target, 0);
        glDeleteProgramsARB(1, &m_programId);
        // Back to 0, so that a failed load leaves no id of a deleted program behind.
        m_programId = 0;
        if (position >= 0) {
            // The source is built from pointer and length, so the code need not end in a null
            // character. The position is an offset into this text.
            quarn::io::ParseException error(message, std::string(code, length), static_cast<std::size_t>(position),
                                            QUARN_SOURCE_POSITION);
            error.setFileName(origin);
            throw error;
        }
        quarn::io::ParseException error(message, QUARN_SOURCE_POSITION);
        error.setFileName(origin);
        throw error;
    }
    QUARN_LOG(LOG_DEBUG) << "Shader program '" << origin << "' loaded" << std::endl;
}

} // namespace quarn::opengl
