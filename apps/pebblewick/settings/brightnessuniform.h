#pragma once

#include "quarn/graphics/uniform.h"

namespace quarn::pebblewick::settings {

// The float uniform "brightness", reading the brightness setting where the
// render settings keep it, so shaders always see the latest value.
class BrightnessUniform : public quarn::graphics::Uniform
{
public:
    explicit BrightnessUniform(const float* brightness);
};

} // namespace quarn::pebblewick::settings
