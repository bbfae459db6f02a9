#pragma once

#include "quarn/graphics/uniform.h"

namespace quarn::pebblewick::settings {
class SettingsRegistry;
}

namespace quarn::pebblewick::materials {

// The fog, hatch fade and sun settings the level materials share, read as
// floats (0 for a missing key) each time a material builds, and the three
// uniforms made from them. Every call makes new uniforms, so that a build
// never changes what an older shader still draws with.
struct LevelLook
{
    float sun[3] = {};
    float fogNear = 0.0f;
    float fogFar = 0.0f;
    float fadeNear = 0.0f;
    float fadeFar = 0.0f;
    float sfumato[3] = {};

    static LevelLook read(const settings::SettingsRegistry& registry);
    // The global registry of the kernel's settings.
    static LevelLook read();

    // (fog.near, fog.far, hatch.fadeNear, hatch.fadeFar), sent at link time.
    quarn::graphics::UniformRefPtr makeCameraSettings() const;
    // The fog colour with alpha 1, sent at link time.
    quarn::graphics::UniformRefPtr makeSfumatoColor() const;
    // The sun's world position, given to each drawn object in its own space.
    quarn::graphics::UniformRefPtr makeLightPosition() const;
};

} // namespace quarn::pebblewick::materials
