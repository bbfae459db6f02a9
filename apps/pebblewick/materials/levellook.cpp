/*
 * Takes a level's fog, fade and sun numbers out of a settings registry and packs them into shader
 * uniforms. A read fills a plain struct of floats and the make methods work from that struct
 * alone, so a changed setting shows after another read and uniforms made from it.
 */
#include "apps/pebblewick/materials/levellook.h"

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/scene/uniforms/nodetranslationuniform.h"

namespace quarn::pebblewick::materials {

LevelLook LevelLook::read(const settings::SettingsRegistry& registry)
{
    LevelLook look;
    look.sun[0] = registry.getFloatValue("lighting.sun.x");
    look.sun[1] = registry.getFloatValue("lighting.sun.y");
    look.sun[2] = registry.getFloatValue("lighting.sun.z");
    look.fogNear = registry.getFloatValue("fog.near");
    look.fogFar = registry.getFloatValue("fog.far");
    look.fadeNear = registry.getFloatValue("hatch.fadeNear");
    look.fadeFar = registry.getFloatValue("hatch.fadeFar");
    look.sfumato[0] = registry.getFloatValue("fog.sfumato.r");
    look.sfumato[1] = registry.getFloatValue("fog.sfumato.g");
    look.sfumato[2] = registry.getFloatValue("fog.sfumato.b");
    return look;
}

LevelLook LevelLook::read()
{
    return read(kernel::Settings::registryMutable());
}

quarn::graphics::UniformRefPtr LevelLook::makeCameraSettings() const
{
    // Four distances share one vector, so their order must match what the shader unpacks: fog 10
    // to 200 and fade 5 to 50 arrive as (10, 200, 5, 50).
    return quarn::graphics::UniformRefPtr(new quarn::graphics::uniforms::VectorUniform(
        quarn::math::Vector(fogNear, fogFar, fadeNear, fadeFar), "cameraSettings"));
}

quarn::graphics::UniformRefPtr LevelLook::makeSfumatoColor() const
{
    return quarn::graphics::UniformRefPtr(new quarn::graphics::uniforms::ColorUniform(
        quarn::graphics::Color(sfumato[0], sfumato[1], sfumato[2], 1.0f), "sfumatoColor"));
}

quarn::graphics::UniformRefPtr LevelLook::makeLightPosition() const
{
    // With w = 1 the sun is a point, so translations move it; w = 0 would make it a direction that
    // they leave alone.
    return quarn::graphics::UniformRefPtr(new quarn::scene::uniforms::ConstantObjectSpaceTranslationUniform(
        quarn::math::Vector(sun[0], sun[1], sun[2], 1.0f), "lightPosition"));
}

} // namespace quarn::pebblewick::materials
