#include "quarn/modules/fx/particleoverdrawrenderpass.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/graphics/uniform.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"

namespace quarn::render::passes {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Display;
using quarn::graphics::ShaderProgram;

const char* const ParticleOverdrawRenderPass::VERTEX_PROGRAM =
    "void main(float4 position: POSITION,          float2 texCoord0: TEXCOORD0,          float2 texCoord1: "
    "TEXCOORD1,          out float4 outPosition: POSITION,          out float2 outTexCoord0: TEXCOORD0,          "
    "uniform float4x4 modelViewProjectionMatrix) {  float s = texCoord0.x;  float r = texCoord0.y;  float2 tc = "
    "texCoord1 - 0.5;  tc = float2(cos(r) * tc.x - sin(r) * tc.y,              sin(r) * tc.x + cos(r) * tc.y) * s;  "
    "outPosition = mul(modelViewProjectionMatrix, position) + float4(tc.x, tc.y * 4/3, 0, 0);  outTexCoord0 = "
    "texCoord1;}";

const char* const ParticleOverdrawRenderPass::FRAGMENT_PROGRAM =
    "float4 main(float2 texCoord: TEXCOORD0, float4 inColor: COLOR,            uniform sampler2D baseMap: "
    "TEXUNIT0) : COLOR{  float4 rgbcolor = tex2D(baseMap, texCoord);  float4 color = float4(rgbcolor.rgb, "
    "rgbcolor.a * 0.05);  return color;}";

void QuadSpriteCrowdVisitor::begin(quarn::objects::Node*)
{
    m_set.clear();
}

bool QuadSpriteCrowdVisitor::isQuadSpriteCrowd(const quarn::objects::Visual* visual)
{
    if (!visual)
        return false;
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    const quarn::reflect::Type* crowd = registry.getTypeByName("quarn::visuals::QuadSpriteCrowd");
    const quarn::reflect::Type* type = registry.getObjectType(visual);
    return crowd && type && (type == crowd || type->isDerivedFrom(crowd));
}

void QuadSpriteCrowdVisitor::visitNode(quarn::objects::Node* node, int)
{
    if (isQuadSpriteCrowd(node->getVisual()))
        m_set.addVisible(node);
}

void QuadSpriteCrowdVisibilityTester::test(const quarn::math::Frustum& frustum, quarn::scene::VisibilitySet& set)
{
    QuadSpriteCrowdVisitor visitor(set);
    visitor.begin(m_root);
    if (m_root)
        m_root->traverseCull(visitor, frustum);
    visitor.end();
}

void ParticleOverdrawRenderPass::compile(backend::CommandList& commands)
{
    RenderPass::compile(commands);
    if (!getCamera() || !getScene())
        return;
    Display& display = Display::instance();
    quarn::graphics::ShaderRefPtr shader(getGlobalShader() ? getGlobalShader()->cloneUnshared() : new quarn::graphics::Shader);
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(AlphaBlendState::BLEND_ONE);

    quarn::graphics::ShaderProgramState* programs = shader->getOrCreateShaderProgramState();
    if (quarn::io::ModuleRegistry::instance().isModuleLoaded("cg")) {
        programs->setVertexProgram(ShaderProgram::loadFromStringWithName(
            "ParticleOverdrawVertexProgram", VERTEX_PROGRAM, ShaderProgram::LANGUAGE_CG,
            quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM));
        programs->setFragmentProgram(ShaderProgram::loadFromStringWithName(
            "ParticleOverdrawFragmentProgram", FRAGMENT_PROGRAM, ShaderProgram::LANGUAGE_CG,
            quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM));
    }
    if (programs->getVertexUniforms().empty() && programs->getFragmentUniforms().empty())
        programs->addVertexUniform(
            quarn::graphics::UniformRefPtr(display.createMatrixUniform(Display::MATRIX_MODELVIEW_PROJECTION)));
    if (m_texture) {
        quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
        textures->setTexture(0, m_texture);
        textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    }

    RenderQueue* queue = RenderQueue::defaultQueue();
    queue->setGlobalShader(shader.get());
    backend::addCullAndDrawCommands(new QuadSpriteCrowdVisibilityTester(getScene()), commands, getCamera(),
                                    getScene(), queue);
}

void ParticleOverdrawRenderPass::setTexture(quarn::graphics::Texture* texture)
{
    m_texture = texture;
    invalidateOwner();
}

} // namespace quarn::render::passes
