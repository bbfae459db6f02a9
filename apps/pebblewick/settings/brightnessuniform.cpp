/*
 * Binds one float by address, so that float has to outlive the uniform.
 */
#include "apps/pebblewick/settings/brightnessuniform.h"

namespace quarn::pebblewick::settings {

BrightnessUniform::BrightnessUniform(const float* brightness) : Uniform(TYPE_FLOAT, "brightness")
{
    m_count = 1;
    m_value = brightness;
}

} // namespace quarn::pebblewick::settings
