#pragma once

#include <array>

#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/textureunit.h"

namespace quarn::graphics {

// Up to eight textures bound at once, one per unit, with their sampling
// settings.
class TextureState : public RenderState
{
public:
    static constexpr std::uint32_t UNIT_COUNT = 8;

    // Every indexed operation takes the unit index first; indexes come from
    // scripts and files, so one outside 0..7 throws.
    void setTexture(std::uint32_t index, const TextureRefPtr& texture);
    void setMode(std::uint32_t index, TextureUnit::Mode mode);
    void setFilter(std::uint32_t index, TextureUnit::Filter filter);
    void setMipMapping(std::uint32_t index, TextureUnit::MipMapping mipMapping);
    void setWrap(std::uint32_t index, TextureUnit::Wrap wrap);
    void setTexGen(std::uint32_t index, TextureUnit::TexGen texGen);
    void setMatrix(std::uint32_t index, const quarn::math::Matrix& matrix);
    void setAnisotropy(std::uint32_t index, float anisotropy);
    // Settings and texture.
    void setUnit(std::uint32_t index, const TextureUnit& unit);
    // Settings only; the unit keeps its texture.
    void setUnitSettings(std::uint32_t index, const TextureUnit& unit);
    // The unit itself; writing through it runs no change protocol.
    TextureUnit& textureUnit(std::uint32_t index);
    const TextureUnit& textureUnit(std::uint32_t index) const;

    // Runs the change protocol without a new value: after the contents of a
    // bound texture were replaced, the display applies the state again.
    void markChanged() { changed(); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { change(m_enabled, enabled); }
    // How many units the state uses.
    std::int32_t activeTextureUnits() const { return m_unitCount; }

    bool differs(const RenderState& current) const override;
    // Copies the other state's units that hold a texture over the units of
    // the same index; the others stay. Runs no change protocol.
    void merge(const RenderState& other) override;
    void print(std::ostream& out) const override;

    // Toggles mip-mapping for the whole process and makes the current
    // display send the texture state again.
    static void disableMipmapping();
    static bool isMipmappingDisabled();

protected:
    explicit TextureState(RenderStateCache* cache);
    TextureState(const TextureState&) = default;
    TextureState& operator=(const TextureState&) = default;

    bool equalsImpl(const RenderState& other) const override;

private:
    std::array<TextureUnit, UNIT_COUNT> m_units;
    bool m_enabled = true;
    std::int32_t m_unitCount = UNIT_COUNT;
};

using TextureStateRefPtr = quarn::core::RefPtr<TextureState>;

} // namespace quarn::graphics
