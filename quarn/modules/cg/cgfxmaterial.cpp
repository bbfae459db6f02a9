/*
 * Turns CgFX text into the states of a Shader. Loading takes a user of the shared context and
 * keeps the parsed effect in a handle; building later walks that effect through the runtime's
 * getters. Matrix parameters become vertex uniforms, and each pass adds its programs, cull mode
 * and depth function. The samplers a program uses become texture units and sampler uniforms. All
 * techniques and passes write into the same shader, so a later pass replaces the cull mode or
 * depth function set by an earlier one.
 */
#include "quarn/modules/cg/cgfxmaterial.h"

#include <cstring>

#include "quarn/assets/coderesource.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/sampleruniform.h"
#include "quarn/graphics/semanticuniforms.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/cg/cgcontext.h"
#include "quarn/modules/cg/cgshaderprogram.h"

namespace quarn::cg {

namespace {

using quarn::graphics::CullState;
using quarn::graphics::DepthBufferState;
using quarn::graphics::Display;
using quarn::graphics::ShaderProgramState;
using quarn::graphics::TextureUnit;
using quarn::graphics::UniformRefPtr;

// The four matrices the display computes itself; the others come from the
// scene's uniforms through their semantic.
UniformRefPtr displayMatrixUniform(const std::string& semantic)
{
    // The result may be null for a known semantic too, when the display creates no uniform for it;
    // matrixUniform then falls back to the scene's uniforms.
    quarn::graphics::Uniform* uniform = nullptr;
    if (semantic == "WORLDVIEW")
        uniform = ShaderProgramState::createModelViewMatrixUniform();
    else if (semantic == "WORLDVIEWPROJECTION")
        uniform = ShaderProgramState::createModelViewProjectionMatrixUniform();
    else if (semantic == "PROJECTION")
        uniform = ShaderProgramState::createProjectionMatrixUniform();
    else if (semantic == "VIEW")
        uniform = ShaderProgramState::createViewMatrixUniform();
    else
        return nullptr;
    return UniformRefPtr(uniform);
}

// An exact match with regard to case. It keeps other semantics, and the empty one of a parameter
// without any, from reaching the uniform factories.
bool isMatrixSemantic(const std::string& semantic)
{
    static const char* const SEMANTICS[] = {"WORLD", "WORLDINVERSE", "WORLDTRANSPOSE", "WORLDINVERSETRANSPOSE",
                                            "WORLDVIEW", "WORLDVIEWINVERSE", "WORLDVIEWTRANSPOSE",
                                            "WORLDVIEWINVERSETRANSPOSE", "WORLDVIEWPROJECTION",
                                            "WORLDVIEWPROJECTIONINVERSE", "WORLDVIEWPROJECTIONTRANSPOSE",
                                            "WORLDVIEWPROJECTIONINVERSETRANSPOSE", "PROJECTION", "PROJECTIONINVERSE",
                                            "PROJECTIONTRANSPOSE", "PROJECTIONINVERSETRANSPOSE", "VIEW",
                                            "VIEWINVERSE", "VIEWTRANSPOSE", "VIEWINVERSETRANSPOSE",
                                            "VIEWPROJECTION", "VIEWPROJECTIONINVERSE", "VIEWPROJECTIONTRANSPOSE",
                                            "VIEWPROJECTIONINVERSETRANSPOSE"};
    for (const char* known : SEMANTICS)
        if (semantic == known)
            return true;
    return false;
}

// A new uniform for a matrix semantic, or null when none serves it.
UniformRefPtr matrixUniform(const std::string& semantic)
{
    if (!isMatrixSemantic(semantic))
        return nullptr;
    UniformRefPtr uniform = displayMatrixUniform(semantic);
    // A display without matrix uniforms of its own leaves them to whoever
    // serves the semantic.
    return uniform ? uniform : quarn::graphics::SemanticUniforms::create(semantic);
}

// Reads the first integer of a state and ignores the rest. On false, value is unchanged.
bool firstValue(CGstateassignment assignment, int& value)
{
    int count = 0;
    const int* values = cgGetIntStateAssignmentValues(assignment, &count);
    if (!values || count < 1)
        return false;
    value = values[0];
    return true;
}

// False leaves mode unset, so callers must test the result before using it.
bool cullMode(int value, CullState::Mode& mode)
{
    switch (value) {
    case 0x404: mode = CullState::CULL_CW; return true;
    case 0x405: mode = CullState::CULL_CCW; return true;
    case 0x408: mode = CullState::CULL_NONE; return true;
    default: return false;
    }
}

bool depthFunction(int value, DepthBufferState::DepthCompareFunction& function)
{
    // Indexed by the distance from 0x200, so the order matters: 0x203 picks entry 3,
    // COMPARE_LESS_EQUAL. The range check below keeps the index within the eight entries.
    static const DepthBufferState::DepthCompareFunction FUNCTIONS[] = {
        DepthBufferState::COMPARE_NEVER,   DepthBufferState::COMPARE_LESS,
        DepthBufferState::COMPARE_EQUAL,   DepthBufferState::COMPARE_LESS_EQUAL,
        DepthBufferState::COMPARE_GREATER, DepthBufferState::COMPARE_NOT_EQUAL,
        DepthBufferState::COMPARE_GREATER_EQUAL, DepthBufferState::COMPARE_ALWAYS};
    if (value < 0x200 || value > 0x207)
        return false;
    function = FUNCTIONS[value - 0x200];
    return true;
}

// An unlisted value gives false and leaves wrap unset; the caller then keeps the unit's default.
bool wrapMode(int value, TextureUnit::Wrap& wrap)
{
    switch (value) {
    case 0x2900: wrap = TextureUnit::WRAP_CLAMP; return true;
    case 0x2901: wrap = TextureUnit::WRAP_REPEAT; return true;
    case 0x812F: wrap = TextureUnit::WRAP_CLAMP_TO_EDGE; return true;
    default: return false;
    }
}

// "TEXUNIT0" to "TEXUNIT15" name their unit; -1 for anything else.
int namedUnit(const char* semantic)
{
    if (!semantic || std::strncmp(semantic, "TEXUNIT", 7) != 0)
        return -1;
    const std::string digits = semantic + 7;
    // Only one or two digits pass, so stoi can neither throw nor overflow. "TEXUNIT7" gives 7,
    // "TEXUNIT16" is turned down by the range check and "TEXUNIT" alone by the empty one.
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    const int unit = std::stoi(digits);
    return unit <= 15 ? unit : -1;
}

// The lowest unit without a texture, or -1 when every unit has one.
int freeUnit(const quarn::graphics::TextureState& state)
{
    for (std::uint32_t unit = 0; unit < quarn::graphics::TextureState::UNIT_COUNT; ++unit)
        if (!state.textureUnit(unit).getTexture())
            return static_cast<int>(unit);
    return -1;
}

// Makes the program state on first use, so uniforms and programs of all passes gather in one
// object that the shader holds.
ShaderProgramState& programStateOf(quarn::graphics::Shader& shader)
{
    if (!shader.getShaderProgramState())
        shader.setShaderProgramState(Display::instance().createShaderProgramState());
    return *shader.getShaderProgramState();
}

} // namespace

void CgFXMaterial::loadFromString(const std::string& text)
{
    // The new user is taken before load lets go of the old handle. On a reload the count goes from
    // 1 to 2 and back to 1, so the shared context is not destroyed in between.
    CGcontext context = createContext(CG_API_OPENGL);
    // If this throws, the new context user is already given back, m_effect is null and setDirty is
    // not reached.
    CgEffectHandle::load(m_effect, context, text, &destroyContext);
    setDirty();
}

void CgFXMaterial::loadFromFile(const std::string& fileName)
{
    std::string text;
    quarn::assets::CodeResource::loadTextFileToString(fileName, text);
    loadFromString(text);
}

void CgFXMaterial::buildShader(quarn::graphics::Shader& shader)
{
    // Without a loaded effect the shader is left untouched.
    if (!m_effect)
        return;
    CGeffect effect = m_effect->getEffect();
    // Annotations describe the effect for tools; they change nothing here.
    for (CGannotation annotation = cgGetFirstEffectAnnotation(effect); annotation;
         annotation = cgGetNextAnnotation(annotation)) {
    }
    ShaderProgramState& programs = programStateOf(shader);
    // Only matrices are served here; samplers follow with the programs that use them, and other
    // parameters get no uniform. The semantic decides where the matrix comes from, while the
    // uniform carries the parameter's name.
    for (CGparameter parameter = cgGetFirstEffectParameter(effect); parameter;
         parameter = cgGetNextParameter(parameter)) {
        if (cgGetParameterClass(parameter) != CG_PARAMETERCLASS_MATRIX)
            continue;
        const char* semantic = cgGetParameterSemantic(parameter);
        UniformRefPtr uniform = matrixUniform(semantic ? semantic : "");
        if (!uniform)
            continue;
        uniform->setName(cgGetParameterName(parameter));
        programs.addVertexUniform(uniform);
    }
    for (CGtechnique technique = cgGetFirstTechnique(effect); technique; technique = cgGetNextTechnique(technique)) {
        for (CGpass pass = cgGetFirstPass(technique); pass; pass = cgGetNextPass(pass)) {
            // Either program may be absent from a pass; what the shader already has then stays.
            if (CGstateassignment vertex = cgGetNamedStateAssignment(pass, "VertexProgram"))
                translateProgram(vertex, quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM, shader, programs);
            if (CGstateassignment fragment = cgGetNamedStateAssignment(pass, "FragmentProgram"))
                translateProgram(fragment, quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM, shader, programs);
            int value = 0;
            CullState::Mode mode;
            CGstateassignment cull = cgGetNamedStateAssignment(pass, "CullFace");
            // The mode is read only after cullMode has set it, which the order of the tests
            // ensures. The shader gets a cull state only when a pass holds a value that can be
            // translated.
            if (cull && firstValue(cull, value) && cullMode(value, mode)) {
                if (!shader.getCullState())
                    shader.setCullState(Display::instance().createCullState());
                shader.getCullState()->setMode(mode);
            }
            DepthBufferState::DepthCompareFunction function;
            CGstateassignment depth = cgGetNamedStateAssignment(pass, "DepthFunc");
            // Same pattern as for culling: a missing or unknown depth function creates no state
            // and changes none.
            if (depth && firstValue(depth, value) && depthFunction(value, function)) {
                if (!shader.getDepthBufferState())
                    shader.setDepthBufferState(Display::instance().createDepthBufferState());
                shader.getDepthBufferState()->setFunction(function);
            }
        }
    }
    // Reading the error clears it in the Cg runtime, so one set by the lookups above does not show
    // up at a later check.
    cgGetError();
}

// Sets up the samplers of one compiled program, then wraps its source in a shader program of the
// given type and hands it to the program state.
void CgFXMaterial::translateProgram(CGstateassignment assignment, int type, quarn::graphics::Shader& shader,
                                    ShaderProgramState& programs)
{
    CGprogram source = cgGetProgramStateAssignmentValue(assignment);
    if (!source)
        return;
    for (CGparameter parameter = cgGetFirstParameter(source, CG_PROGRAM); parameter;
         parameter = cgGetNextParameter(parameter)) {
        if (cgGetParameterType(parameter) != CG_SAMPLER2D)
            continue;
        // Two parameters of the same name work together: the program's own gives the type and the
        // unit semantic, the effect's gives the sampler_state. A sampler unknown to the effect is
        // skipped.
        CGparameter sampler = cgGetNamedEffectParameter(m_effect->getEffect(), cgGetParameterName(parameter));
        if (sampler)
            translateSampler(sampler, cgGetParameterSemantic(parameter), shader, programs);
    }
    quarn::core::RefPtr<CgShaderProgram> program(new CgShaderProgram(type));
    const char* entry = cgGetProgramString(source, CG_PROGRAM_ENTRY);
    // Without an entry name the shader program keeps its own default.
    if (entry && *entry)
        program->setEntryPoint(entry);
    const char* text = cgGetProgramString(source, CG_PROGRAM_SOURCE);
    program->loadString(text ? text : "", "");
    if (type == quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM)
        programs.setVertexProgram(program);
    else
        programs.setFragmentProgram(program);
}

// Gives one sampler a texture unit with its wrap mode, then loads the texture named by its
// annotation and adds the uniform that ties sampler name and unit together.
void CgFXMaterial::translateSampler(CGparameter sampler, const char* semantic, quarn::graphics::Shader& shader,
                                    ShaderProgramState& programs)
{
    if (!shader.getTextureState())
        shader.setTextureState(Display::instance().createTextureState());
    quarn::graphics::TextureState& textures = *shader.getTextureState();
    TextureUnit unit;
    int wrapS = 0;
    int wrapT = 0;
    CGstateassignment s = cgGetNamedSamplerStateAssignment(sampler, "WrapS");
    CGstateassignment t = cgGetNamedSamplerStateAssignment(sampler, "WrapT");
    TextureUnit::Wrap wrap;
    // The unit has a single wrap mode, so it is set only when WrapS and WrapT are both present,
    // equal and known. With 0x2901 for one and 0x812F for the other, the default stays.
    if (s && t && firstValue(s, wrapS) && firstValue(t, wrapT) && wrapS == wrapT && wrapMode(wrapS, wrap))
        unit.setWrap(wrap);

    // A unit named by the semantic wins, even if it already has a texture; only without one is a
    // free unit searched.
    int index = namedUnit(semantic);
    if (index < 0)
        index = freeUnit(textures);
    if (index < 0) {
        QUARN_LOG(LOG_WARNING) << "No free texture unit for sampler '" << cgGetParameterName(sampler) << "'"
                               << std::endl;
        return;
    }
    const auto unitIndex = static_cast<std::uint32_t>(index);
    // This fresh unit carries no texture, so it goes in before setTexture.
    textures.setUnit(unitIndex, unit);

    // The file name is found in steps: the sampler's Texture state, the texture parameter it
    // refers to, then that parameter's ResourceName annotation. A missing step makes the following
    // ones null.
    CGstateassignment texture = cgGetNamedSamplerStateAssignment(sampler, "Texture");
    CGparameter textureParameter = texture ? cgGetTextureStateAssignmentValue(texture) : nullptr;
    CGannotation name = textureParameter ? cgGetNamedParameterAnnotation(textureParameter, "ResourceName") : nullptr;
    cgGetError();
    // Without a string annotation there is no file to load, and the sampler gets neither texture
    // nor uniform.
    if (!name || cgGetAnnotationType(name) != CG_STRING)
        return;
    const char* fileName = cgGetStringAnnotationValue(name);
    quarn::graphics::TextureRefPtr loaded = quarn::graphics::Texture::loadFromFileWithFlags(fileName ? fileName : "", 0);
    textures.setTexture(unitIndex, loaded);
    const std::string samplerName = cgGetParameterName(sampler);
    // Every pass that samples it translates the sampler again; one uniform
    // per sampler is enough.
    const ShaderProgramState::UniformList previous = programs.getFragmentUniforms();
    // Walks a copy of the list, since removing from the program state would otherwise disturb the
    // loop. Type and name must both match, so another uniform of the same name stays.
    for (const UniformRefPtr& known : previous)
        if (known->getType() == quarn::graphics::Uniform::TYPE_SAMPLER && known->getName() == samplerName)
            programs.removeFragmentUniform(known);
    auto* uniform = new quarn::graphics::uniforms::SamplerUniform(index, samplerName);
    uniform->setTexture(loaded.get());
    programs.addFragmentUniform(UniformRefPtr(uniform));
}

} // namespace quarn::cg
