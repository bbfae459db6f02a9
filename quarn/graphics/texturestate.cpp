/*
 * Keeps eight texture units and tells the render state machinery when an indexed setter edits one.
 * Those setters check the index, write the unit and then call changed(), so a bad index throws
 * before anything is modified. Comparison runs unit by unit, and differs() is its inverse. The
 * process-wide mip-mapping switch is kept outside the units and takes no part in comparison.
 */
#include "quarn/graphics/texturestate.h"

#include <ostream>

#include "quarn/core/logger.h"
#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

namespace {

bool s_mipmappingDisabled = false;

void checkUnitIndex(std::uint32_t index)
{
    if (index >= TextureState::UNIT_COUNT)
        QUARN_THROW(quarn::core::OutOfBoundsException, index, TextureState::UNIT_COUNT);
}

} // namespace

TextureState::TextureState(RenderStateCache* cache) : RenderState(ID_TEXTURE, cache)
{
    // The other units start disabled by their default settings. Binding a texture does not enable
    // its unit, so units 1 to 7 also need their enabled flag set, for instance through
    // setUnitSettings().
    m_units[0].setEnabled(true);
}

void TextureState::setTexture(std::uint32_t index, const TextureRefPtr& texture)
{
    checkUnitIndex(index);
    if (m_units[index].getTexture() == texture)
        return;
    m_units[index].setTexture(texture);
    changed();
}

// The byte setters do not compare: they always invalidate and notify.
void TextureState::setMode(std::uint32_t index, TextureUnit::Mode mode)
{
    textureUnit(index).setMode(mode);
    changed();
}

void TextureState::setFilter(std::uint32_t index, TextureUnit::Filter filter)
{
    textureUnit(index).setFilter(filter);
    changed();
}

void TextureState::setMipMapping(std::uint32_t index, TextureUnit::MipMapping mipMapping)
{
    textureUnit(index).setMipMapping(mipMapping);
    changed();
}

void TextureState::setWrap(std::uint32_t index, TextureUnit::Wrap wrap)
{
    textureUnit(index).setWrap(wrap);
    changed();
}

void TextureState::setTexGen(std::uint32_t index, TextureUnit::TexGen texGen)
{
    textureUnit(index).setTexGen(texGen);
    changed();
}

void TextureState::setMatrix(std::uint32_t index, const quarn::math::Matrix& matrix)
{
    textureUnit(index).setMatrix(matrix);
    changed();
}

void TextureState::setAnisotropy(std::uint32_t index, float anisotropy)
{
    textureUnit(index).setAnisotropy(anisotropy);
    changed();
}

void TextureState::setUnit(std::uint32_t index, const TextureUnit& unit)
{
    textureUnit(index) = unit;
    changed();
}

// The enabled flag is among the settings, so this can also switch the unit on or off.
void TextureState::setUnitSettings(std::uint32_t index, const TextureUnit& unit)
{
    textureUnit(index).setSettings(unit.getSettings());
    changed();
}

TextureUnit& TextureState::textureUnit(std::uint32_t index)
{
    checkUnitIndex(index);
    return m_units[index];
}

const TextureUnit& TextureState::textureUnit(std::uint32_t index) const
{
    checkUnitIndex(index);
    return m_units[index];
}

bool TextureState::equalsImpl(const RenderState& state) const
{
    // The cast is unchecked, so the argument must be a TextureState.
    const TextureState& other = static_cast<const TextureState&>(state);
    if (!m_enabled || !other.m_enabled)
        return m_enabled == other.m_enabled;
    for (std::uint32_t i = 0; i < UNIT_COUNT; ++i) {
        if (!m_units[i].equals(other.m_units[i]))
            return false;
    }
    return true;
}

bool TextureState::differs(const RenderState& current) const
{
    return !equals(current);
}

void TextureState::merge(const RenderState& state)
{
    if (&state == this)
        return;
    const TextureState& other = sameKind<TextureState>(state);
    for (std::uint32_t i = 0; i < UNIT_COUNT; ++i) {
        // A unit is taken whole, settings included. If the other state has textures in units 0 and
        // 2 only, unit 1 stays as it is here, even when its settings differ there.
        if (other.m_units[i].getTexture())
            m_units[i] = other.m_units[i];
    }
}

void TextureState::print(std::ostream& out) const
{
    RenderState::print(out);
    out << "\n";
    for (std::uint32_t index = 0; index < UNIT_COUNT; ++index) {
        if (const TextureRefPtr& texture = m_units[index].getTexture())
            out << "#" << index << ": " << texture->toString() << "\n";
    }
}

void TextureState::disableMipmapping()
{
    // A second call turns mip-mapping back on, without a log line.
    s_mipmappingDisabled = !s_mipmappingDisabled;
    if (s_mipmappingDisabled)
        QUARN_LOG(LOG_WARNING) << "Disabled mipmapping globally!" << std::endl;
    // The switch is not part of any state, so comparing states would not reveal the toggle; the
    // current entry has to be dropped instead.
    Display::instance().renderStateCache().getCurrentStates().clearRenderState(ID_TEXTURE);
}

bool TextureState::isMipmappingDisabled()
{
    return s_mipmappingDisabled;
}

} // namespace quarn::graphics
