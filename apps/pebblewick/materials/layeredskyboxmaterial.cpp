/*
 * Builds the sky box shader: a fixed background texture plus three layers, each with its own
 * texture and rotation matrix uniform. The rotation uniforms are registered with the current
 * level's uniform manager as well as bound to the vertex program, and m_layerUniforms remembers
 * them so that the next build can take them out again. Textures come from the resource manager and
 * speeds from the settings, both looked up anew at each build.
 */
#include "apps/pebblewick/materials/layeredskyboxmaterial.h"

#include <cstdlib>
#include <string>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/materials/skylayersalphauniform.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogram.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"

namespace quarn::pebblewick::materials {

using quarn::graphics::TextureUnit;
using quarn::graphics::UniformRefPtr;

namespace {

quarn::graphics::TextureRefPtr resourceTexture(const std::string& key)
{
    return quarn::graphics::TextureRefPtr(
        quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(key));
}

} // namespace

LayeredSkyboxMaterial::~LayeredSkyboxMaterial() = default;

void LayeredSkyboxMaterial::buildShader(quarn::graphics::Shader& target)
{
    CompositeMaterial::buildShader(target);
    // With culling off, the box shows from the inside whichever way its faces wind.
    target.getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    quarn::graphics::DepthBufferState* depth = target.getOrCreateDepthBufferState();
    depth->setEnabled(true);
    // The sky leaves no depth behind, so it cannot hide what is drawn after it.
    depth->setWritable(false);
    depth->setFunction(quarn::graphics::DepthBufferState::COMPARE_LESS_EQUAL);

    quarn::graphics::ShaderProgramRefPtr vertex = quarn::graphics::ShaderProgram::loadFromFile("layeredskybox_vp.cg", 0);
    quarn::graphics::ShaderProgramRefPtr fragment =
        quarn::graphics::ShaderProgram::loadFromFile("layeredskybox_fp.cg", 1);
    quarn::graphics::ShaderProgramStateRefPtr programs(quarn::graphics::Display::instance().createShaderProgramState());
    programs->setVertexProgram(vertex);
    programs->addVertexUniform(UniformRefPtr(quarn::graphics::ShaderProgramState::createModelViewProjectionMatrixUniform()));
    programs->setFragmentProgram(fragment);
    programs->addFragmentUniform(UniformRefPtr(new SkyLayersAlphaUniform()));
    target.setShaderProgramState(programs.get());

    quarn::graphics::TextureState* textures = target.getOrCreateTextureState();
    textures->setTexture(0, resourceTexture("textures.skybox"));
    textures->setWrap(0, TextureUnit::WRAP_CLAMP_TO_EDGE);

    // A rebuild replaces the layers of the previous one instead of piling
    // more uniforms onto the manager.
    for (const RotationUniformRefPtr& old : m_layerUniforms)
        old->leaveManager();
    // Clearing only drops this material's references, so the uniforms must leave the manager
    // first, while they can still be reached from here.
    m_layerUniforms.clear();

    // Without a current level the manager is null and goes to joinManager as such; the layer
    // uniforms are still made and bound to the program.
    LevelServices* level = LevelServices::current();
    renderer::UniformManager* manager = level ? level->getUniformManager() : nullptr;
    const settings::SettingsRegistry& registry = kernel::Settings::registryMutable();
    for (int layer = 1; layer <= 3; ++layer) {
        // The digit ties a layer's names together: layer 2 takes "textures.skylayers.layer2" on
        // unit 2, the speed "sky.rotationSpeed.layer2" and the uniform "layerMatrix2". Unit 0 is
        // left to the background, so the count starts at 1.
        const std::string digit = std::to_string(layer);
        quarn::graphics::TextureRefPtr texture = resourceTexture("textures.skylayers.layer" + digit);
        if (textures->textureUnit(layer).getTexture() != texture)
            textures->setTexture(layer, texture);
        textures->setWrap(layer, TextureUnit::WRAP_CLAMP_TO_EDGE);

        const std::string speedText = registry.getValue("sky.rotationSpeed.layer" + digit);
        // The factor is pi / 180, so a setting of 90 becomes about 1.5708. Text that does not
        // start with a number makes strtod return 0, which gives the layer a speed of 0 instead of
        // an error.
        const float speed = static_cast<float>(std::strtod(speedText.c_str(), nullptr)) * 0.017453292f;
        RotationUniformRefPtr rotation(new RotationUniform("layerMatrix" + digit, speed));
        rotation->joinManager(manager);
        programs->addVertexUniform(UniformRefPtr(rotation.get()));
        m_layerUniforms.push_back(rotation);
    }
}

} // namespace quarn::pebblewick::materials
