/*
 * Builds the shaders that draw the statistics bars and graphs: short assembly programs for one of
 * two graphics interfaces, with alpha blending on and depth testing off. Both createShader
 * overrides go through makeStatShader and differ only in the OpenGL texts they pass. The bar takes
 * its colour from the vertices and adds nothing per build, while the graph's buildShader supplies
 * one colour as a fragment uniform, renewed after setAlpha marks the material dirty.
 */
#include "quarn/visuals/statmaterials.h"

#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::visuals {

namespace statprograms {

// The matrix arrives in c0 to c3, one row per dot product, as the vertex uniform that
// makeStatShader adds.
const char* const D3D_VERTEX =
    "vs_1_1\ndp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\nmov oD0, v5\n";
const char* const D3D_FRAGMENT = "ps_1_1\nmov r0, v0\n";
const char* const BAR_VERTEX =
    "!!ARBvp1.0\nPARAM mvp[4] = { program.local[0..3] };DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\nDP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\nMOV result.color, vertex.color;\nEND\n";
const char* const BAR_FRAGMENT = "!!ARBfp1.0\nMOV result.color, fragment.color.primary;\nEND\n";
// No colour is passed on, since the fragment program below reads only its local parameter 0.
const char* const GRAPH_VERTEX =
    "!!ARBvp1.0\nPARAM mvp[4] = { program.local[0..3] };DP4 result.position.x, mvp[0], vertex.position;\n"
    "DP4 result.position.y, mvp[1], vertex.position;\nDP4 result.position.z, mvp[2], vertex.position;\n"
    "DP4 result.position.w, mvp[3], vertex.position;\nEND\n";
const char* const GRAPH_FRAGMENT = "!!ARBfp1.0\nMOV result.color, program.local[0];\nEND\n";

} // namespace statprograms

namespace {

using quarn::graphics::ShaderProgram;

// The programs, the model-view-projection matrix, blending by alpha and no
// depth test, shared by both materials.
quarn::graphics::Shader* makeStatShader(quarn::graphics::Material& material, quarn::graphics::Display& display,
                                        const char* arbVertex, const char* arbFragment)
{
    // The qualified name calls the base version directly; a plain virtual call would come back
    // through the material's override and recurse without end.
    quarn::graphics::Shader* shader = material.Material::createShader(display);
    const bool direct3d = (display.getApi() & quarn::graphics::Display::API_DIRECT3D) != 0;
    const std::uint32_t language =
        direct3d ? ShaderProgram::LANGUAGE_DIRECT3D_ASSEMBLY : ShaderProgram::LANGUAGE_OPENGL_ASSEMBLY;
    const char* vertexText = direct3d ? statprograms::D3D_VERTEX : arbVertex;
    const char* fragmentText = direct3d ? statprograms::D3D_FRAGMENT : arbFragment;

    quarn::graphics::ShaderProgramState* programs = shader->getOrCreateShaderProgramState();
    programs->setVertexProgram(
        ShaderProgram::loadFromString(language, vertexText, quarn::graphics::shaderprogram::TYPE_VERTEX_PROGRAM));
    programs->addVertexUniform(display.createMatrixUniform(quarn::graphics::Display::MATRIX_MODELVIEW_PROJECTION));
    programs->setFragmentProgram(
        ShaderProgram::loadFromString(language, fragmentText, quarn::graphics::shaderprogram::TYPE_FRAGMENT_PROGRAM));

    // The result is source times alpha plus destination times one minus alpha: white at alpha 0.25
    // over black gives 0.25 grey.
    quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    return shader;
}

} // namespace

quarn::graphics::Shader* StatBarMaterial::createShader(quarn::graphics::Display& display)
{
    return makeStatShader(*this, display, statprograms::BAR_VERTEX, statprograms::BAR_FRAGMENT);
}

quarn::graphics::Shader* StatGraphMaterial::createShader(quarn::graphics::Display& display)
{
    return makeStatShader(*this, display, statprograms::GRAPH_VERTEX, statprograms::GRAPH_FRAGMENT);
}

void StatGraphMaterial::buildShader(quarn::graphics::Shader& shader)
{
    quarn::graphics::ShaderProgramState* programs = shader.getOrCreateShaderProgramState();
    // A shader can be built again after a change of alpha, so the old uniform goes first;
    // otherwise colours would pile up.
    programs->clearFragmentUniforms();
    programs->addFragmentUniform(new quarn::graphics::uniforms::ColorUniform(quarn::graphics::Color(1.0f, 1.0f, 1.0f, m_alpha), "color"));
}

void StatGraphMaterial::setAlpha(float alpha)
{
    // An unchanged value returns before setDirty, so setting the same alpha every frame costs no
    // rebuild.
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    setDirty();
}

} // namespace quarn::visuals
