#pragma once

#include "quarn/graphics/texture.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::graphics::uniforms {

// A texture unit index, and the texture for back ends that bind the texture
// to the sampler themselves.
class SamplerUniform : public ScalarUniform<std::int32_t, Uniform::TYPE_SAMPLER>
{
public:
    SamplerUniform() = default;
    SamplerUniform(std::int32_t unit, const std::string& name) : ScalarUniform(unit, name) {}
    SamplerUniform(Texture* texture, const std::string& name) : ScalarUniform(0, name), m_texture(texture) {}
    SamplerUniform(const SamplerUniform& other) = default;

    Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    std::int32_t getUnit() const { return m_data; }
    void setUnit(std::int32_t unit) { m_data = unit; }

private:
    TextureRefPtr m_texture;
};

} // namespace quarn::graphics::uniforms
