/*
 * Shows a surface as nothing but the result of its shadow-map lookup. createShader loads the two
 * Cg programs and gives the shader its program and texture states; buildShader then puts the map
 * on unit 0 and adds the three matrix uniforms. The vertex program takes each position to eye
 * space and through the shadow matrix, and the fragment program does the projective read.
 * Material, shader and uniform all refer to the same light.
 */
#include "quarn/modules/fx/shadows/shadowmaterial.h"

#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/modules/fx/shadows/shadowmaprenderpass.h"
#include "quarn/modules/fx/shadows/shadowmatrixuniform.h"

namespace quarn::fx::shadows {

using quarn::graphics::Display;
using quarn::graphics::Shader;
using quarn::graphics::ShaderProgram;

namespace {

// The shader of a ShadowMaterial keeps the light its uniform reads.
class ShadowShader : public Shader
{
public:
    explicit ShadowShader(quarn::objects::Light* light) : m_light(light) {}
    ShadowShader(const ShadowShader& other) = default;
    // The copy refers to the same light as the original; the light itself is not cloned.
    ShadowShader* clone() override { return new ShadowShader(*this); }

private:
    quarn::objects::LightRefPtr m_light;
};

} // namespace

// The parameter shadowMatrix must keep the name that ShadowMatrixUniform carries. That matrix
// starts from eye space, hence the separate step through modelViewMatrix.
const char* const ShadowMaterial::VERTEX_PROGRAM =
    "void main(float3 position: POSITION,\n"
    "          out float4 outPosition: POSITION,\n"
    "          out float4 shadowCoord: TEXCOORD0,\n"
    "          uniform float4x4 modelViewProjectionMatrix,\n"
    "          uniform float4x4 modelViewMatrix,\n"
    "          uniform float4x4 shadowMatrix)\n"
    "{\n"
    "    outPosition = mul(modelViewProjectionMatrix, float4(position, 1));\n"
    "    float4 viewSpacePosition = mul(modelViewMatrix, float4(position, 1));\n"
    "    shadowCoord = mul(shadowMatrix, viewSpacePosition);\n"
    "}\n";

// tex2Dproj divides by the last coordinate and, with the unit's compare mode on, yields the
// comparison and not the depth. Intensity mode puts that result in all channels, so w holds it.
// TEXUNIT0 must agree with the unit number in buildShader.
const char* const ShadowMaterial::FRAGMENT_PROGRAM =
    "float4 main(float4 shadowCoord: TEXCOORD0,\n"
    "            uniform sampler2D shadowMap: TEXUNIT0) : COLOR\n"
    "{\n"
    "    float shadow = tex2Dproj(shadowMap, shadowCoord).w;\n"
    "    return float4(shadow);\n"
    "}\n";

// The const is cast away because the light is held through a reference to a non-const Light.
ShadowMaterial::ShadowMaterial(quarn::graphics::Texture* texture, const quarn::objects::Light* light)
    : m_texture(texture), m_light(const_cast<quarn::objects::Light*>(light))
{
}

ShadowMaterial::ShadowMaterial(const ShadowMaterial& other)
    : Material(other), m_texture(other.m_texture), m_light(other.m_light)
{
}

ShadowMaterial::~ShadowMaterial() = default;

ShadowMaterial* ShadowMaterial::clone()
{
    return new ShadowMaterial(*this);
}

Shader* ShadowMaterial::createShader(Display& display)
{
    Shader* shader = new ShadowShader(m_light.get());
    const auto vertex =
        ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_CG, VERTEX_PROGRAM, quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM);
    const auto fragment = ShaderProgram::loadFromString(ShaderProgram::LANGUAGE_CG, FRAGMENT_PROGRAM,
                                                        quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM);
    quarn::graphics::ShaderProgramState* programs = shader->getShaderProgramState();
    if (!programs) {
        programs = display.createShaderProgramState();
        shader->setShaderProgramState(programs);
    }
    programs->setVertexProgram(vertex);
    programs->setFragmentProgram(fragment);
    // buildShader relies on this state: setupTextureState does nothing on a null one, and the map
    // would stay unbound.
    shader->setTextureState(display.createTextureState());
    return shader;
}

void ShadowMaterial::buildShader(Shader& shader)
{
    ShadowMapRenderPass::setupTextureState(shader.getTextureState(), 0, m_texture.get());
    quarn::graphics::UniformRefPtr shadowMatrix(new ShadowMatrixUniform(m_light.get()));
    Display& display = Display::instance();
    quarn::graphics::UniformRefPtr modelView(display.createMatrixUniform(Display::MATRIX_MODELVIEW));
    quarn::graphics::UniformRefPtr modelViewProjection(
        display.createMatrixUniform(Display::MATRIX_MODELVIEW_PROJECTION));
    quarn::graphics::ShaderProgramState* programs = shader.getOrCreateShaderProgramState();
    // Emptied first, so that building the same shader again does not list the uniforms twice.
    programs->clearVertexUniforms();
    programs->clearFragmentUniforms();
    programs->addVertexUniform(modelViewProjection);
    programs->addVertexUniform(modelView);
    programs->addVertexUniform(shadowMatrix);
}

} // namespace quarn::fx::shadows
