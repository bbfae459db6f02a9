#pragma once

#include <cstdint>

#include "quarn/core/refptr.h"

namespace quarn::math {
class Matrix;
}

namespace quarn::graphics {

class Texture;
using TextureRefPtr = quarn::core::RefPtr<Texture>;

// One texture unit: the texture it binds and how it samples it. The
// settings apart from the texture form one block that is copied whole.
class TextureUnit
{
public:
    enum Mode : std::uint8_t {
        MODE_MODULATE = 0,
        MODE_DECAL = 1,
        MODE_BLEND = 2,
        MODE_REPLACE = 3,
        MODE_COMBINE = 4,
        MODE_ADD = 5,
        MODE_DOT3 = 6
    };
    enum Filter : std::uint8_t { FILTER_NEAREST = 0, FILTER_LINEAR = 1 };
    enum MipMapping : std::uint8_t { MIPMAP_NONE = 0, MIPMAP_NEAREST = 1, MIPMAP_LINEAR = 2 };
    // Two bits per coordinate (s in bits 0-1, t in bits 2-3): 1 repeat,
    // 2 clamp, 3 clamp to edge. Other byte values wrap s and t differently.
    enum Wrap : std::uint8_t { WRAP_REPEAT = 5, WRAP_CLAMP = 10, WRAP_CLAMP_TO_EDGE = 15 };
    // The byte also takes TEXGEN_EYE_LINEAR_VALUE: generation from the planes.
    enum TexGen : std::uint8_t { TEXGEN_NONE = 0, TEXGEN_SPHERE_MAP = 1, TEXGEN_REFLECTION_MAP = 2 };
    static constexpr std::uint8_t TEXGEN_EYE_LINEAR_VALUE = 3;

    // Everything but the texture.
    struct Settings
    {
        // Texture-coordinate generation planes for s, t, r and q.
        float texGenPlanes[4][4] = {};
        // The 2D affine part of the texture matrix: first column x and y,
        // second column x and y, translation x and y.
        float matrix[6] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        float anisotropy = 1.0f;
        bool enabled = false;
        std::uint8_t mode = MODE_MODULATE;
        std::uint8_t filter = FILTER_LINEAR;
        std::uint8_t mipMapping = MIPMAP_LINEAR;
        std::uint8_t wrap = WRAP_REPEAT;
        std::uint8_t texGen = TEXGEN_NONE;
        // A compare-function value, 0 always ... 7 never.
        std::uint8_t compareFunction = 0;
        // 0 none, 1 compare r with the texture (shadow maps).
        std::uint8_t compareMode = 0;
        // 0 luminance, 1 alpha, 2 intensity.
        std::uint8_t depthTextureMode = 0;
        bool matrixIsIdentity = true;
        bool pointSpriteReplace = false;
    };

    TextureUnit() = default;

    const TextureRefPtr& getTexture() const { return m_texture; }
    void setTexture(const TextureRefPtr& texture) { m_texture = texture; }
    // Keeps the 2D affine part and whether the whole matrix is the identity.
    void setMatrix(const quarn::math::Matrix& matrix);
    // At or above the device's maximum warns; the back end clamps.
    void setAnisotropy(float anisotropy);

    bool isEnabled() const { return m_settings.enabled; }
    void setEnabled(bool enabled) { m_settings.enabled = enabled; }
    Mode getMode() const { return static_cast<Mode>(m_settings.mode); }
    void setMode(Mode mode) { m_settings.mode = mode; }
    Filter getFilter() const { return static_cast<Filter>(m_settings.filter); }
    void setFilter(Filter filter) { m_settings.filter = filter; }
    MipMapping getMipMapping() const { return static_cast<MipMapping>(m_settings.mipMapping); }
    void setMipMapping(MipMapping mipMapping) { m_settings.mipMapping = mipMapping; }
    Wrap getWrap() const { return static_cast<Wrap>(m_settings.wrap); }
    void setWrap(Wrap wrap) { m_settings.wrap = wrap; }
    TexGen getTexGen() const { return static_cast<TexGen>(m_settings.texGen); }
    void setTexGen(TexGen texGen) { m_settings.texGen = texGen; }
    float getAnisotropy() const { return m_settings.anisotropy; }
    bool isMatrixIdentity() const { return m_settings.matrixIsIdentity; }
    const float* getMatrix() const { return m_settings.matrix; }

    const Settings& getSettings() const { return m_settings; }
    Settings& settings() { return m_settings; }
    void setSettings(const Settings& settings) { m_settings = settings; }

    // Disabled units are equal to each other whatever else they hold.
    bool equals(const TextureUnit& other) const;

private:
    Settings m_settings;
    TextureRefPtr m_texture;
};

} // namespace quarn::graphics
