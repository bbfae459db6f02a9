// The OpenGL binding: programs become GLSL shader objects; the bound vertex
// and fragment programs are linked lazily into one program object per pair
// (a vertex program alone keeps the fixed-function fragment stage), cached
// until one of them is destroyed. Parameter values live in the runtime and
// reach a program object whenever it is made current, and at once when it
// is in use.
//
// A Cg lookup with a depth to compare (tex2Dproj with four coordinates,
// tex2D with three) is a shadow lookup when its texture is a depth texture
// in compare mode, and a plain one otherwise; GLSL needs a shadow sampler
// for the first. So whenever programs are made current, the textures on the
// units of such samplers are looked at, and a program meeting compare-mode
// depth textures switches to a translation with shadow samplers there,
// compiled once and kept.
#include <map>
#include <set>
#include <tuple>

#include "quarn/core/logger.h"
#include "quarn/modules/cg/cgglfunctions.h"
#include "quarn/modules/cg/cgobjects.h"

namespace quarn::cg {

namespace {

struct Link
{
    GLuint program = 0;
    bool failed = false;
    std::map<const CgParameterObject*, GLint> locations;
};

// The programs and the shader objects they used when linked.
using LinkKey = std::tuple<CgProgramObject*, GLuint, CgProgramObject*, GLuint>;

LinkKey linkKey(CgProgramObject* vertex, CgProgramObject* fragment)
{
    return {vertex, vertex ? vertex->shader : 0, fragment, fragment ? fragment->shader : 0};
}

struct BindingState
{
    CgProgramObject* bound[2] = {nullptr, nullptr};
    bool enabled[2] = {false, false};
    std::map<LinkKey, Link> links;
    Link* current = nullptr;
    LinkKey currentKey{nullptr, 0, nullptr, 0};
};

// Never destroyed: programs that outlive it at exit (held by statics made
// before its first use) still come here from their destructors.
BindingState& state()
{
    static BindingState& s = *new BindingState;
    return s;
}

int stageOf(CGprofile profile)
{
    if (profile == CG_PROFILE_GLSLV)
        return 0;
    if (profile == CG_PROFILE_GLSLF)
        return 1;
    return -1;
}

bool loadFunctions(CGcontext context)
{
    if (cgGL().load())
        return true;
    if (context)
        context->listing = "(0) : error: OpenGL 2.1 shader entry points are missing\n";
    cgSetError(CG_PROGRAM_LOAD_ERROR);
    return false;
}

GLint location(Link& link, const CgParameterObject* parameter)
{
    auto found = link.locations.find(parameter);
    if (found != link.locations.end())
        return found->second;
    GLint where = cgGL().getUniformLocation(link.program, parameter->glslName.c_str());
    link.locations[parameter] = where;
    return where;
}

void upload(Link& link, const CgParameterObject* p)
{
    if (!p->assigned && !p->type.isSampler())
        return;  // never set: it would only clobber the other stage's value
    GLint where = location(link, p);
    if (where < 0)
        return;  // the compiler dropped an unused uniform
    const CgGLFunctions& gl = cgGL();
    const Type& t = p->type;
    GLsizei count = std::max(1, t.arraySize);
    const float* v = p->values.data();
    if (t.isSampler()) {
        gl.uniform1i(where, p->textureUnit);
    } else if (t.isMatrix()) {
        // Values are kept row by row, which is the column order of the
        // transposed GLSL matrix.
        using Setter = PFNGLUNIFORMMATRIX4FVPROC;
        Setter setters[3][3] = {{gl.uniformMatrix2fv, gl.uniformMatrix2x3fv, gl.uniformMatrix2x4fv},
                                {gl.uniformMatrix3x2fv, gl.uniformMatrix3fv, gl.uniformMatrix3x4fv},
                                {gl.uniformMatrix4x2fv, gl.uniformMatrix4x3fv, gl.uniformMatrix4fv}};
        setters[t.rows - 2][t.cols - 2](where, count, GL_FALSE, v);
    } else if (t.base == BASE_FLOAT) {
        PFNGLUNIFORM1FVPROC setters[] = {gl.uniform1fv, gl.uniform2fv, gl.uniform3fv, gl.uniform4fv};
        setters[t.size - 1](where, count, v);
    } else if (t.isNumeric()) {
        std::vector<GLint> ints(p->values.begin(), p->values.end());
        PFNGLUNIFORM1IVPROC setters[] = {gl.uniform1iv, gl.uniform2iv, gl.uniform3iv, gl.uniform4iv};
        setters[t.size - 1](where, count, ints.data());
    }
}

void uploadAll(Link& link, CgProgramObject* program)
{
    if (!program)
        return;
    for (auto& p : program->parameters)
        upload(link, p.get());
}

bool linkIsInUse(const Link& link)
{
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    return static_cast<GLuint>(program) == link.program;
}

bool buildLink(Link& link, CgProgramObject* vertex, CgProgramObject* fragment)
{
    const CgGLFunctions& gl = cgGL();
    link.program = gl.createProgram();
    for (CgProgramObject* p : {vertex, fragment})
        if (p)
            gl.attachShader(link.program, p->shader);
    if (vertex)
        for (const AttributeBinding& a : vertex->translation.attributes)
            gl.bindAttribLocation(link.program, static_cast<GLuint>(a.index), a.glslName.c_str());
    gl.linkProgram(link.program);
    GLint ok = GL_FALSE;
    gl.getProgramiv(link.program, GL_LINK_STATUS, &ok);
    if (ok)
        return true;
    GLint length = 0;
    gl.getProgramiv(link.program, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    gl.getProgramInfoLog(link.program, length, nullptr, log.data());
    CgProgramObject* any = vertex ? vertex : fragment;
    any->context->listing = "(0) : error: linking failed: " + std::string(log.c_str()) + "\n";
    link.failed = true;
    return false;
}

// A shader object of the text, or 0 with the driver's log.
GLuint compileShader(const CgProgramObject& program, const std::string& glsl, std::string& log)
{
    const CgGLFunctions& gl = cgGL();
    GLuint shader = gl.createShader(program.profile == CG_PROFILE_GLSLV ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const GLchar* source = glsl.c_str();
    gl.shaderSource(shader, 1, &source, nullptr);
    gl.compileShader(shader);
    GLint ok = GL_FALSE;
    gl.getShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    GLint length = 0;
    gl.getShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(std::max(length, 1)), '\0');
    gl.getShaderInfoLog(shader, length, nullptr, text.data());
    log = text.c_str();
    gl.deleteShader(shader);
    return 0;
}

// Whether the 2D texture bound on the unit is a depth texture in compare mode.
bool comparesDepth(int unit)
{
    const CgGLFunctions& gl = cgGL();
    GLint previous = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    gl.activeTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint texture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    GLint mode = GL_NONE;
    GLint depthBits = 0;
    if (texture) {
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
    }
    gl.activeTexture(static_cast<GLenum>(previous));
    return mode == GL_COMPARE_R_TO_TEXTURE && depthBits > 0;
}

// Compiles the program with shadow samplers on the units, once per set.
GLuint shadowVariant(CgProgramObject& program, unsigned units)
{
    auto found = program.shadowVariants.find(units);
    if (found != program.shadowVariants.end())
        return found->second;
    std::set<std::string> samplers;
    for (const UniformInfo& u : program.translation.uniforms)
        if (u.depthLookup && ((units >> u.textureUnit) & 1u))
            samplers.insert(u.name);
    std::string glsl, log;
    GLuint shader = 0;
    if (cgTranslateWithShadowSamplers(program, samplers, glsl))
        shader = compileShader(program, glsl, log);
    else
        log = program.context->listing;
    if (!shader) {
        QUARN_LOG(LOG_WARNING) << "Cg program '" << program.entry
                               << "' keeps plain lookups on depth textures in compare mode: " << log << std::endl;
        shader = program.shadowVariants.at(0);
    }
    program.shadowVariants[units] = shader;
    return shader;
}

// Switches the program to the shader whose samplers suit the depth textures
// now bound on their units.
void followDepthTextures(CgProgramObject& program)
{
    unsigned units = 0;
    for (const UniformInfo& u : program.translation.uniforms)
        if (u.depthLookup && u.textureUnit >= 0 && comparesDepth(u.textureUnit))
            units |= 1u << u.textureUnit;
    if (units == program.shadowUnits)
        return;
    if (program.shadowVariants.empty())
        program.shadowVariants[0] = program.shader;
    program.shader = shadowVariant(program, units);
    program.shadowUnits = units;
}

// Makes the program object of the enabled, bound programs current.
void activate()
{
    BindingState& s = state();
    CgProgramObject* vertex = s.enabled[0] ? s.bound[0] : nullptr;
    CgProgramObject* fragment = s.enabled[1] ? s.bound[1] : nullptr;
    const CgGLFunctions& gl = cgGL();
    if (!vertex && !fragment) {
        if (s.current && gl.loaded)
            gl.useProgram(0);
        s.current = nullptr;
        return;
    }
    for (CgProgramObject* program : {vertex, fragment})
        if (program)
            followDepthTextures(*program);
    LinkKey key = linkKey(vertex, fragment);
    auto found = s.links.find(key);
    if (found == s.links.end()) {
        found = s.links.emplace(key, Link()).first;
        buildLink(found->second, vertex, fragment);
    }
    Link& link = found->second;
    if (link.failed) {
        gl.useProgram(0);
        s.current = nullptr;
        cgSetError(CG_PROGRAM_BIND_ERROR);
        return;
    }
    if (s.current == &link && linkIsInUse(link))
        return;
    gl.useProgram(link.program);
    s.current = &link;
    s.currentKey = key;
    uploadAll(link, vertex);
    uploadAll(link, fragment);
}

void programDestroyed(CgProgramObject* program)
{
    BindingState& s = state();
    for (auto it = s.links.begin(); it != s.links.end();) {
        if (std::get<0>(it->first) == program || std::get<2>(it->first) == program) {
            if (s.current == &it->second) {
                cgGL().useProgram(0);
                s.current = nullptr;
            }
            cgGL().deleteProgram(it->second.program);
            it = s.links.erase(it);
        } else {
            ++it;
        }
    }
    for (CgProgramObject*& bound : s.bound)
        if (bound == program)
            bound = nullptr;
    std::set<GLuint> shaders{program->shader};
    for (const auto& [units, shader] : program->shadowVariants)
        shaders.insert(shader);
    for (GLuint shader : shaders)
        if (shader)
            cgGL().deleteShader(shader);
    program->shader = 0;
    program->shadowVariants.clear();
}

void parameterChanged(CgParameterObject* parameter)
{
    BindingState& s = state();
    if (!s.current || !parameter->program)
        return;
    if (std::get<0>(s.currentKey) != parameter->program && std::get<2>(s.currentKey) != parameter->program)
        return;
    if (linkIsInUse(*s.current))
        upload(*s.current, parameter);
}

void installHooks()
{
    cgBindingHooks().programDestroyed = programDestroyed;
    cgBindingHooks().parameterChanged = parameterChanged;
}

CgParameterObject* matrixParameter(CGparameter parameter, bool array)
{
    if (!cgValidParameter(parameter))
        return nullptr;
    if (!parameter->type.isMatrix()) {
        cgSetError(CG_NOT_MATRIX_PARAM_ERROR);
        return nullptr;
    }
    if (parameter->type.isArray() != array) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return nullptr;
    }
    return parameter;
}

void notify(CgParameterObject* parameter)
{
    parameter->assigned = true;
    if (cgBindingHooks().parameterChanged)
        cgBindingHooks().parameterChanged(parameter);
}

// Writes count elements from offset (count 0: to the end); each element is
// given with `stride` floats, column by column for matrices when `columns`.
void setArray(CGparameter parameter, long offset, long count, const float* values, int stride, bool columns)
{
    const Type& t = parameter->type;
    long size = t.arraySize;
    if (count == 0)
        count = size - offset;
    if (!values) {
        cgSetError(CG_INVALID_POINTER_ERROR);
        return;
    }
    if (offset < 0 || count < 0 || offset > size || count > size - offset) {
        cgSetError(CG_ARRAY_SIZE_MISMATCH_ERROR);
        return;
    }
    int components = t.components();
    for (long i = 0; i < count; ++i) {
        float* out = parameter->values.data() + (offset + i) * components;
        const float* in = values + i * stride;
        if (columns) {
            for (int r = 0; r < t.rows; ++r)
                for (int c = 0; c < t.cols; ++c)
                    out[r * t.cols + c] = in[c * t.rows + r];
        } else {
            for (int k = 0; k < std::min(components, stride); ++k)
                out[k] = in[k];
        }
    }
    notify(parameter);
}

} // namespace

void cgGLSetDebugMode(CGbool)
{
    // The translation checks everything itself; there is no extra debug mode.
}

CGprofile cgGLGetLatestProfile(CGGLenum programClass)
{
    switch (programClass) {
    case CG_GL_VERTEX: return CG_PROFILE_GLSLV;
    case CG_GL_FRAGMENT: return CG_PROFILE_GLSLF;
    case CG_GL_GEOMETRY: return CG_PROFILE_UNKNOWN;  // GLSL 1.20 has no geometry stage
    default:
        cgSetError(CG_INVALID_ENUMERANT_ERROR);
        return CG_PROFILE_UNKNOWN;
    }
}

CGbool cgGLIsProfileSupported(CGprofile profile)
{
    return stageOf(profile) >= 0 ? CG_TRUE : CG_FALSE;
}

void cgGLSetOptimalOptions(CGprofile)
{
    // GLSL is optimised by the driver.
}

void cgGLLoadProgram(CGprogram program)
{
    if (!cgValidProgram(program) || !loadFunctions(program->context))
        return;
    installHooks();
    if (program->shader)
        return;
    std::string log;
    GLuint shader = compileShader(*program, program->translation.glsl, log);
    if (!shader) {
        program->context->listing = "(0) : error: the driver refused the translated program: " + log + "\n";
        cgSetError(CG_PROGRAM_LOAD_ERROR);
        return;
    }
    program->shader = shader;
}

CGbool cgGLIsProgramLoaded(CGprogram program)
{
    return cgValidProgram(program) && program->shader ? CG_TRUE : CG_FALSE;
}

void cgGLEnableProfile(CGprofile profile)
{
    int stage = stageOf(profile);
    if (stage < 0) {
        cgSetError(CG_INVALID_PROFILE_ERROR);
        return;
    }
    if (!loadFunctions(nullptr))
        return;
    state().enabled[stage] = true;
    activate();
}

void cgGLDisableProfile(CGprofile profile)
{
    int stage = stageOf(profile);
    if (stage < 0) {
        cgSetError(CG_INVALID_PROFILE_ERROR);
        return;
    }
    if (!loadFunctions(nullptr))
        return;
    state().enabled[stage] = false;
    activate();
}

void cgGLBindProgram(CGprogram program)
{
    if (!cgValidProgram(program))
        return;
    if (!program->shader) {
        cgSetError(CG_PROGRAM_NOT_LOADED_ERROR);
        return;
    }
    state().bound[stageOf(program->profile)] = program;
    activate();
}

void cgGLUnbindProgram(CGprofile profile)
{
    int stage = stageOf(profile);
    if (stage < 0) {
        cgSetError(CG_INVALID_PROFILE_ERROR);
        return;
    }
    if (!loadFunctions(nullptr))
        return;
    state().bound[stage] = nullptr;
    activate();
}

void cgGLSetMatrixParameterfc(CGparameter parameter, const float* values)
{
    if (matrixParameter(parameter, false)) {
        parameter->type.arraySize = 1;  // one element, given column by column
        setArray(parameter, 0, 1, values, 0, true);
        parameter->type.arraySize = 0;
    }
}

void cgGLSetMatrixParameterfr(CGparameter parameter, const float* values)
{
    if (matrixParameter(parameter, false)) {
        parameter->type.arraySize = 1;
        setArray(parameter, 0, 1, values, parameter->type.components(), false);
        parameter->type.arraySize = 0;
    }
}

void cgGLSetParameterArray1f(CGparameter parameter, long offset, long count, const float* values)
{
    if (!cgValidParameter(parameter))
        return;
    if (!parameter->type.isArray() || parameter->type.base != BASE_FLOAT || parameter->type.isMatrix()) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return;
    }
    setArray(parameter, offset, count, values, 1, false);
}

void cgGLSetParameterArray4f(CGparameter parameter, long offset, long count, const float* values)
{
    if (!cgValidParameter(parameter))
        return;
    if (!parameter->type.isArray() || parameter->type.base != BASE_FLOAT || parameter->type.isMatrix()) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return;
    }
    setArray(parameter, offset, count, values, 4, false);
}

void cgGLSetMatrixParameterArrayfc(CGparameter parameter, long offset, long count, const float* values)
{
    if (matrixParameter(parameter, true))
        setArray(parameter, offset, count, values, parameter->type.components(), true);
}

void cgGLSetTextureParameter(CGparameter parameter, unsigned texture)
{
    if (!cgValidParameter(parameter))
        return;
    if (!parameter->type.isSampler()) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return;
    }
    parameter->texture = texture;
}

unsigned cgGLGetTextureParameter(CGparameter parameter)
{
    return cgValidParameter(parameter) ? parameter->texture : 0;
}

void cgGLEnableTextureParameter(CGparameter parameter)
{
    if (!cgValidParameter(parameter))
        return;
    if (!parameter->type.isSampler() || parameter->textureUnit < 0) {
        cgSetError(CG_INVALID_PARAMETER_ERROR);
        return;
    }
    if (!parameter->texture) {
        QUARN_LOG(LOG_WARNING) << "Sampler parameter '" << parameter->name << "' has no texture; skipped."
                               << std::endl;
        return;
    }
    if (!loadFunctions(nullptr))
        return;
    GLenum target = GL_TEXTURE_2D;
    switch (parameter->type.base) {
    case BASE_SAMPLER1D: target = GL_TEXTURE_1D; break;
    case BASE_SAMPLER3D: target = GL_TEXTURE_3D; break;
    case BASE_SAMPLERCUBE: target = GL_TEXTURE_CUBE_MAP; break;
    default: break;
    }
    GLint previous = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &previous);
    cgGL().activeTexture(GL_TEXTURE0 + static_cast<GLenum>(parameter->textureUnit));
    glBindTexture(target, parameter->texture);
    cgGL().activeTexture(static_cast<GLenum>(previous));
}

int cgGLGetTextureUnit(CGparameter parameter)
{
    return cgValidParameter(parameter) ? parameter->textureUnit : -1;
}

void cgGLRegisterStates(CGcontext context)
{
    // The states of effects are known to the effect reader already.
    cgValidContext(context);
}

unsigned cgGLGetActiveProgramObject()
{
    BindingState& s = state();
    return s.current ? s.current->program : 0;
}

} // namespace quarn::cg
