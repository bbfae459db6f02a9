/*
 * Stores the matrix and anisotropy of a texture unit and compares units field by field, the test
 * on which texture state comparison rests.
 */
#include "quarn/graphics/textureunit.h"

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/math/matrix.h"

namespace quarn::graphics {

void TextureUnit::setMatrix(const quarn::math::Matrix& matrix)
{
    // Translation comes from column 3: moving by (0.5, 0.25) stores 1, 0, 0, 1, 0.5, 0.25. The
    // identity test covers all 16 elements exactly, so scaling only z leaves these six at their
    // identity values but clears the flag.
    float* m = m_settings.matrix;
    m[0] = matrix(0, 0);
    m[1] = matrix(1, 0);
    m[2] = matrix(0, 1);
    m[3] = matrix(1, 1);
    m[4] = matrix(0, 3);
    m[5] = matrix(1, 3);
    bool identity = true;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            identity = identity && matrix(row, column) == quarn::math::Matrix::IDENTITY(row, column);
    }
    m_settings.matrixIsIdentity = identity;
}

void TextureUnit::setAnisotropy(float anisotropy)
{
    const float maximum = Display::instance().getCapabilities().maxAnisotropy;
    if (anisotropy >= maximum)
        QUARN_LOG(LOG_WARNING) << "Texture filter anisotropy will be clamped to " << maximum << std::endl;
    // The value is kept as requested: with a maximum of 16, a request for 32 is stored and
    // returned as 32.
    m_settings.anisotropy = anisotropy;
}

bool TextureUnit::equals(const TextureUnit& other) const
{
    const Settings& a = m_settings;
    const Settings& b = other.m_settings;
    if (!a.enabled || !b.enabled)
        return a.enabled == b.enabled;
    // Textures are compared by address, so two objects with the same pixels count as different.
    if (m_texture.get() != other.m_texture.get() || a.mode != b.mode || a.filter != b.filter ||
        a.mipMapping != b.mipMapping || a.wrap != b.wrap || a.texGen != b.texGen ||
        a.compareFunction != b.compareFunction || a.compareMode != b.compareMode ||
        a.depthTextureMode != b.depthTextureMode || a.pointSpriteReplace != b.pointSpriteReplace ||
        a.anisotropy != b.anisotropy)
        return false;
    // When both flags are set the six floats are known to match and are skipped.
    if (!a.matrixIsIdentity || !b.matrixIsIdentity) {
        for (int i = 0; i < 6; ++i) {
            if (a.matrix[i] != b.matrix[i])
                return false;
        }
    }
    for (int plane = 0; plane < 4; ++plane) {
        for (int i = 0; i < 4; ++i) {
            if (a.texGenPlanes[plane][i] != b.texGenPlanes[plane][i])
                return false;
        }
    }
    return true;
}

} // namespace quarn::graphics
