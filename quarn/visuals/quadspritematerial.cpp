/*
 * Sets up the render state for camera-facing sprite quads and supplies the two Cg programs that
 * draw them. buildShader first writes culling, lighting, depth and blend states into the shader it
 * is given, then attaches the programs if a suitable module is loaded, and last declares the
 * matrices the vertex program reads. The fragment program and the blend factors belong together,
 * as one premultiplies the colour and the other expects it so.
 */
#include "quarn/visuals/quadspritematerial.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniform.h"
#include "quarn/io/moduleregistry.h"

namespace quarn::visuals {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Display;
using quarn::graphics::ShaderProgram;

const char* const QuadSpriteMaterial::VERTEX_PROGRAM_NAME = "QuadSpriteCrowdVertexProgram";
const char* const QuadSpriteMaterial::FRAGMENT_PROGRAM_NAME = "QuadSpriteCrowdFragmentProgram";

// texCoord0 carries size and rotation in radians, texCoord1 the corner. With size 2, rotation 0
// and corner (1, 0) the offset is (0.5, -0.5) * 2 = (1, -1). It is added after the
// model-view-projection transform, so the node's rotation and scale do not turn or stretch the
// quad, while the perspective divide still shrinks distant sprites.
const char* const QuadSpriteMaterial::VERTEX_PROGRAM =
    "void main(float4 position: POSITION,"
    "          float2 texCoord0: TEXCOORD0,"
    "          float2 texCoord1: TEXCOORD1,"
    "          float4 inColor: COLOR,"
    "          out float4 outPosition: POSITION,"
    "          out float4 outColor: COLOR,"
    "          out float2 outTexCoord0: TEXCOORD0,"
    "          uniform float4x4 modelViewProjectionMatrix,"
    "          uniform float4x4 projectionMatrix)"
    "{"
    "  float s = texCoord0.x;"
    "  float r = texCoord0.y;"
    "  float2 tc = texCoord1 - 0.5;"
    "  tc = float2(cos(r) * tc.x - sin(r) * tc.y,"
    "              sin(r) * tc.x + cos(r) * tc.y) * s;"
    "  tc = mul(float2x2(projectionMatrix), tc);"
    "  outPosition = mul(modelViewProjectionMatrix, position) + float4(tc.x, tc.y, 0, 0);"
    "  outTexCoord0 = texCoord1;"
    "  outColor = inColor;"
    "}";

// A texel times vertex colour of (1, 0.5, 0, 0.5) leaves as (0.5, 0.25, 0, 0.5).
const char* const QuadSpriteMaterial::FRAGMENT_PROGRAM =
    "float4 main(float2 texCoord: TEXCOORD0, float4 inColor: COLOR,"
    "            uniform sampler2D baseMap: TEXUNIT0) : COLOR"
    "{"
    "  float4 rgbcolor = tex2D(baseMap, texCoord) * inColor;"
    "  float4 color = float4(rgbcolor.r * rgbcolor.a, rgbcolor.g * rgbcolor.a, rgbcolor.b * rgbcolor.a, rgbcolor.a); "
    "  return color;"
    "}";

void QuadSpriteMaterial::buildShader(quarn::graphics::Shader& shader)
{
    shader.getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    shader.getOrCreateLightState()->setEnabled(false);
    quarn::graphics::DepthBufferState* depth = shader.getOrCreateDepthBufferState();
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);
    // Sprites are still tested against the scene's depth, but do not write their own, so the
    // transparent parts of one cannot hide another behind it.
    depth->setWritable(false);
    AlphaBlendState* blend = shader.getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    // The colour already contains its alpha; a source factor of alpha would apply it twice.
    blend->setSourceFactor(AlphaBlendState::BLEND_ONE);
    blend->setDestinationFactor(AlphaBlendState::BLEND_INV_SRC_ALPHA);

    quarn::graphics::ShaderProgramState* programs = shader.getOrCreateShaderProgramState();
    const quarn::io::ModuleRegistry& modules = quarn::io::ModuleRegistry::instance();
    Display& display = Display::instance();
    const bool direct3D = (display.getApi() & Display::API_DIRECT3D) != 0;
    // Cg source is accepted with the cg module on either API, but with d3dx only under Direct3D.
    // Otherwise the shader's programs stay as they are.
    if (modules.isModuleLoaded("cg") || (modules.isModuleLoaded("d3dx") && direct3D)) {
        // A program already set is kept, so a caller may install its own beforehand.
        if (!programs->getVertexProgram())
            programs->setVertexProgram(ShaderProgram::loadFromStringWithName(
                VERTEX_PROGRAM_NAME, VERTEX_PROGRAM, ShaderProgram::LANGUAGE_CG,
                quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM));
        if (!programs->getFragmentProgram())
            programs->setFragmentProgram(ShaderProgram::loadFromStringWithName(
                FRAGMENT_PROGRAM_NAME, FRAGMENT_PROGRAM, ShaderProgram::LANGUAGE_CG,
                quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM));
    }
    // Adding only to empty lists keeps a repeated build from declaring the matrices twice.
    if (programs->getVertexUniforms().empty() && programs->getFragmentUniforms().empty()) {
        programs->addVertexUniform(display.createMatrixUniform(Display::MATRIX_MODELVIEW_PROJECTION));
        programs->addVertexUniform(display.createMatrixUniform(Display::MATRIX_PROJECTION));
    }
}

} // namespace quarn::visuals
