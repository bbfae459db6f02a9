/*
 * Loads Cg source into the runtime, passes it to the driver and feeds its parameters from the
 * engine's uniforms. A load takes a context, picks the latest profile, compiles and then loads
 * into OpenGL; linking finds the parameters by name; binding sends the changing values before it
 * binds the program. The program's serial connects the two classes: a bind that finds another
 * serial stored links again. Reading the runtime's error clears it, so errors already dealt with
 * are read away before a later check can meet them.
 */
#include "quarn/modules/cg/cgshaderprogram.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/sampleruniform.h"
#include "quarn/io/parseexception.h"
#include "quarn/modules/cg/cgcontext.h"
#include "quarn/modules/cg/cgglfunctions.h"
#include "quarn/modules/cg/cgruntimeexception.h"

#ifndef GL_PROGRAM_ERROR_POSITION_ARB
#define GL_PROGRAM_ERROR_POSITION_ARB 0x864B
#endif
#ifndef GL_PROGRAM_ERROR_STRING_ARB
#define GL_PROGRAM_ERROR_STRING_ARB 0x8874
#endif

namespace quarn::cg {

namespace {

using quarn::graphics::Uniform;

bool isDisplayOpen()
{
    // instance() is reached only when a display has been created.
    return quarn::graphics::Display::displayCreated() && quarn::graphics::Display::instance().isOpen();
}

bool isAssemblyOrigin(const std::string& origin)
{
    const std::size_t dot = origin.find_last_of('.');
    // A slash after the last dot means the dot belongs to a directory: "shaders.asm/blur" has no
    // extension and gives false.
    if (dot == std::string::npos || origin.find('/', dot) != std::string::npos)
        return false;
    std::string extension = origin.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == "asm";
}

void throwIfError(const char* function, CGprofile profile)
{
    // The position passed on is this helper's own, so the function name is what tells the callers
    // apart.
    checkError(cgGetError(), function, profile, QUARN_FILE, __LINE__);
}

// The OpenGL name of a texture: its pixel buffer bound on the unit tells it.
unsigned textureName(const quarn::graphics::Texture& texture, int unit)
{
    quarn::graphics::PixelBuffer* buffer = texture.getPixelBuffer();
    CgGLFunctions& gl = cgGL();
    if (!buffer || !gl.load())
        return 0;
    // The binding query below answers for the active unit only, so the unit is made active before
    // the buffer is bound. A negative unit counts as 0. The unit stays active and the texture
    // stays bound afterwards.
    gl.activeTexture(static_cast<GLenum>(GL_TEXTURE0 + std::max(unit, 0)));
    buffer->bind(std::max(unit, 0));
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return static_cast<unsigned>(name);
}

} // namespace

// ---- CgShaderProgram

CgShaderProgram::~CgShaderProgram() { unloadImpl(); }

void CgShaderProgram::getListing(std::string& listing) const
{
    // Without a program or a compiled text the caller's string keeps what it held.
    if (!m_record.program)
        return;
    if (const char* text = cgGetProgramString(m_record.program, CG_COMPILED_PROGRAM))
        listing = text;
}

quarn::graphics::ShaderProgramCompilation* CgShaderProgram::createCompilation()
{
    // Before the first load the interface is still 0, so a compilation created that early gets
    // OpenGL, the same default the load picks.
    return new CgShaderProgramCompilation(m_record.api ? m_record.api : CG_API_OPENGL);
}

void CgShaderProgram::unloadImpl()
{
    // Handles are pointers, and a new program may get the address of a destroyed one. An entry
    // left here could make bindProgram take the new program for the one already bound.
    clearLastBoundPrograms();
    if (!m_record.program && !m_record.context)
        return;
    if (!isDisplayOpen()) {
        QUARN_LOG(LOG_WARNING)
            << "Couldn't destroy Cg shader program because the display is closed, potential memory leak!"
            << std::endl;
        return;
    }
    // The program goes before the context it was created in. Each handle is nulled once released,
    // so a second call, such as the destructor's after an explicit unload, releases nothing twice.
    if (m_record.program) {
        removeLoadedProgram(m_record.program);
        cgDestroyProgram(m_record.program);
        m_record.program = nullptr;
    }
    if (m_record.context) {
        destroyContext(m_record.context);
        m_record.context = nullptr;
    }
}

void CgShaderProgram::restoreImpl()
{
    // Compiles only when the handle is gone, which lets linkProgram ask for a restore at every
    // link.
    if (!m_record.program)
        loadCodeImpl(getCode().data(), getCode().size(), getSourcePath());
}

void CgShaderProgram::loadCodeImpl(const char* code, std::size_t length, const std::string& origin)
{
    if (m_record.api == 0)
        m_record.api = CG_API_OPENGL;
    // A failed load keeps its context user until unloading; a retry reuses it.
    if (!m_record.context)
        m_record.context = createContext(m_record.api);
    m_record.profile = getLatestProfile(m_record.api, m_type);
    // Drops any error pending up to here, so that it is not blamed on the compilation; an unknown
    // profile is caught by the test that follows.
    cgGetError();
    if (m_record.profile == CG_PROFILE_UNKNOWN)
        QUARN_THROW(quarn::core::Exception, "Invalid Cg profile!");
    cgSetParameterSettingMode(m_record.context, CG_DEFERRED_PARAMETER_SETTING);
    cgSetAutoCompile(m_record.context, CG_COMPILE_MANUAL);
    const CGenum kind = isAssemblyOrigin(origin) ? CG_OBJECT : CG_SOURCE;
    m_record.program = loadCgProgram(m_record.context, m_record.profile, kind, m_record.api,
                                     std::string(code, length), m_entryPoint, origin);
    // A compilation that succeeds can still leave messages, which are logged as a warning.
    if (const char* listing = cgGetLastListing(m_record.context); listing && *listing)
        QUARN_LOG(LOG_WARNING) << "When compiling '" << toString() << "':\n" << listing << std::endl;
    addLoadedProgram(m_record.program);
    if (m_record.api != CG_API_OPENGL)
        return;
    cgGLLoadProgram(m_record.program);
    // Reading clears the error, so one copy serves both decisions below.
    const CGerror error = cgGetError();
    if (error == CG_NO_ERROR)
        return;
    // A program the driver refused is of no use: it goes before the error
    // is reported, so that the next load or a restore compiles afresh
    // instead of losing it under a new one.
    const auto dropProgram = [this] {
        removeLoadedProgram(m_record.program);
        cgDestroyProgram(m_record.program);
        m_record.program = nullptr;
    };
    // Only a load error goes on to the driver's position and message. For other codes the program
    // is dropped first, because checkError may leave by an exception.
    if (error != CG_PROGRAM_LOAD_ERROR) {
        dropProgram();
        checkError(error, "cgGLLoadProgram", m_record.profile, QUARN_FILE, __LINE__);
    }
    const char* compiledText = cgGetProgramString(m_record.program, CG_COMPILED_PROGRAM);
    // Copied because the runtime's text need not outlive the program, which is destroyed before
    // the throw.
    const std::string compiled = compiledText ? compiledText : "";
    QUARN_LOG(LOG_ERROR) << compiled << std::endl;
    // A driver that does not know this query leaves the variable untouched, so -1 stands for no
    // position and picks the exception without one. The glGetError below takes away the error such
    // a query raises.
    GLint position = -1;
    glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &position);
    const auto* driverText = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
    glGetError();
    std::string message = driverText && *driverText ? driverText : "";
    if (message.empty()) {
        // This runtime reports the driver's complaint in its listing.
        const char* listing = cgGetLastListing(m_record.context);
        message = listing && *listing ? listing : "Cg program load error";
    }
    quarn::io::ParseException exception =
        position >= 0 ? quarn::io::ParseException(message, compiled, static_cast<std::size_t>(position),
                                                  QUARN_SOURCE_POSITION)
                      : quarn::io::ParseException(message, QUARN_SOURCE_POSITION);
    exception.setFileName(origin);
    dropProgram();
    throw exception;
}

// ---- CgShaderProgramCompilation

CgShaderProgramCompilation::CgShaderProgramCompilation(int api) : m_api(api) {}

CgShaderProgramCompilation::~CgShaderProgramCompilation() { unlink(); }

void CgShaderProgramCompilation::link()
{
    // A context already held is kept on relinking, since unlink gives back just one.
    if (!m_context)
        m_context = createContext(m_api);
    ShaderProgramCompilation::link();
}

void CgShaderProgramCompilation::unlink()
{
    m_linked = false;
    // Empties the raw parameter and uniform pointers and puts the serial back to 0, so a program
    // with any other serial is linked again at its next bind.
    for (Binding& binding : m_bindings)
        binding = Binding();
    clearLastBoundPrograms();
    if (m_context) {
        destroyContext(m_context);
        m_context = nullptr;
    }
}

void CgShaderProgramCompilation::linkProgram(quarn::graphics::ShaderProgram& program, UniformSlots& uniforms)
{
    // A program dropped with the display's device objects comes back from
    // its kept source when it is next bound.
    program.restore();
    const auto& cg = static_cast<const CgShaderProgram&>(program);
    const CgShaderProgram::Record& record = cg.getRecord();
    if (m_api == CG_API_OPENGL)
        cgGLEnableProfile(record.profile);
    // The type is the index, 0 to 2; at() throws for anything else.
    Binding& binding = m_bindings.at(static_cast<std::size_t>(program.getType()));
    // A relink would otherwise append to the pairs of the previous one.
    binding.pairs.clear();
    for (UniformSlot& slot : uniforms) {
        Uniform& uniform = *slot.uniform;
        CGparameter parameter = cgGetNamedParameter(record.program, uniform.getName().c_str());
        if (!parameter) {
            // The failed lookup's error is read away and the profile switched off again, so the
            // exception leaves neither behind for the next program.
            cgGetError();
            if (m_api == CG_API_OPENGL) {
                glGetError();
                cgGLDisableProfile(record.profile);
            }
            QUARN_THROW(quarn::core::Exception, "Cg Error: Parameter '" + uniform.getName() + "' not found in '" +
                                                    program.toString() + "'!");
        }
        // A fixed uniform that is per object still goes into the pairs, as its value depends on
        // the object being drawn. The rest are set once here, with no object as context.
        if (uniform.isPerObject() || !uniform.isFixed())
            binding.pairs.emplace_back(parameter, &uniform);
        else
            setParameter(parameter, uniform, nullptr, m_api);
    }
    // Only a link that found every parameter counts: after a failed one the
    // next bind links again and reports the missing parameter again, rather
    // than drawing without it.
    binding.serial = program.getSerial();
}

void CgShaderProgramCompilation::bindProgram(quarn::graphics::ShaderProgram& program, UniformSlots& uniforms,
                                             const void* context)
{
    const int type = program.getType();
    Binding& binding = m_bindings.at(static_cast<std::size_t>(type));
    // With another serial the stored pairs may point to parameters of a different program or an
    // earlier load, so they are rebuilt before use.
    if (binding.serial != program.getSerial() || !program.isLoaded())
        linkProgram(program, uniforms);
    const CgShaderProgram::Record& record = static_cast<const CgShaderProgram&>(program).getRecord();
    // Needed even though linkProgram enables it too: most binds do not link, and unbindProgram has
    // switched the profile off.
    if (m_api == CG_API_OPENGL)
        cgGLEnableProfile(record.profile);
    for (const auto& [parameter, uniform] : binding.pairs) {
        setParameter(parameter, *uniform, context, m_api);
        // Checked after each parameter, so the first failure stops the bind before the program is
        // bound.
        throwIfError("cgSetParameter", record.profile);
    }
    if (m_api == CG_API_OPENGL) {
        // A program whose load failed has no handle: asking to bind it
        // reports that, where skipping it would leave the stage's earlier
        // program in place.
        CGprogram& last = lastBoundProgram(type);
        // Parameter setting is deferred, so the values sent above take effect with the bind. The
        // same program is therefore bound again whenever it has pairs, and skipped only when it
        // has none.
        if (!record.program || last != record.program || !binding.pairs.empty()) {
            cgGLBindProgram(record.program);
            last = record.program;
        }
    }
    throwIfError("cgGLBindProgram", record.profile);
}

void CgShaderProgramCompilation::unbindProgram(quarn::graphics::ShaderProgram& program)
{
    if (m_api != CG_API_OPENGL)
        return;
    const CGprofile profile = static_cast<const CgShaderProgram&>(program).getRecord().profile;
    cgGLDisableProfile(profile);
    throwIfError("cgGLDisableProfile", profile);
}

void CgShaderProgramCompilation::setParameter(CGparameter parameter, const Uniform& uniform, const void* context,
                                              int api)
{
    const void* value = uniform.getValue(context);
    // A uniform without a value leaves the parameter as it was. Samplers pass, because they take
    // their texture from the uniform object instead.
    if (!value && uniform.getType() != Uniform::TYPE_SAMPLER)
        return;
    const auto* floats = static_cast<const float*>(value);
    // Counts single floats, so the array calls divide: 32 floats are 8 vectors or 2 matrices.
    const long count = static_cast<long>(uniform.getCount());
    const bool openGL = api == CG_API_OPENGL;
    switch (uniform.getType()) {
    case Uniform::TYPE_FLOAT: cgSetParameter1f(parameter, floats[0]); break;
    case Uniform::TYPE_INT: cgSetParameter1i(parameter, *static_cast<const int*>(value)); break;
    case Uniform::TYPE_VECTOR: cgSetParameter4fv(parameter, floats); break;
    case Uniform::TYPE_MATRIX:
        if (openGL)
            cgGLSetMatrixParameterfc(parameter, floats);
        break;
    case Uniform::TYPE_FLOAT_ARRAY:
        if (openGL)
            cgGLSetParameterArray1f(parameter, 0, count, floats);
        break;
    case Uniform::TYPE_VECTOR_ARRAY:
        if (openGL)
            cgGLSetParameterArray4f(parameter, 0, count / 4, floats);
        break;
    case Uniform::TYPE_MATRIX_ARRAY:
        if (openGL)
            cgGLSetMatrixParameterArrayfc(parameter, 0, count / 16, floats);
        break;
    case Uniform::TYPE_SAMPLER:
        if (openGL) {
            const auto* sampler = dynamic_cast<const quarn::graphics::uniforms::SamplerUniform*>(&uniform);
            const quarn::graphics::Texture* texture = sampler ? sampler->getTexture() : nullptr;
            // The texture must be set before the enable call, which binds whatever the parameter
            // holds. Without one here, a texture set earlier is used again.
            if (texture)
                cgGLSetTextureParameter(parameter, textureName(*texture, cgGLGetTextureUnit(parameter)));
            cgGLEnableTextureParameter(parameter);
        }
        break;
    default: break;
    }
}

} // namespace quarn::cg
