/*
 * Owns one EFX auxiliary effect slot, keeps references to the effects created in it, and routes
 * sources to it through their auxiliary send 0. Without EFX, or when generation fails, m_slot
 * stays 0.
 */
#include "quarn/modules/openal/openaleffectslot.h"

#include <algorithm>

#include "quarn/modules/openal/openalefx.h"
#include "quarn/modules/openal/openalerror.h"

namespace quarn::openal {

OpenALEffectSlot::OpenALEffectSlot()
{
    if (!isEFXAvailable())
        return;
    // Drops any earlier error, so the check below judges the slot generation alone.
    alGetError();
    efx().genAuxiliaryEffectSlots(1, &m_slot);
    if (alGetError() != AL_NO_ERROR)
        m_slot = 0;
}

OpenALEffectSlot::~OpenALEffectSlot()
{
    if (m_slot && isEFXAvailable()) {
        // The slot lets go of its effect before the references are dropped and the slot is
        // deleted.
        efx().auxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        m_effects.clear();
        efx().deleteAuxiliaryEffectSlots(1, &m_slot);
        alGetError();
    }
}

void OpenALEffectSlot::addEffect(OpenALEffect* effect)
{
    if (!effect)
        return;
    effect->createImpl(m_slot);
    m_effects.emplace_back(effect);
}

void OpenALEffectSlot::removeEffect(OpenALEffect* effect)
{
    auto found = std::find(m_effects.begin(), m_effects.end(), effect);
    if (found != m_effects.end())
        m_effects.erase(found);
}

void OpenALEffectSlot::clearEffects()
{
    m_effects.clear();
}

void OpenALEffectSlot::attachSource(ALuint source)
{
    if (!isEFXAvailable())
        return;
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(m_slot), 0, AL_FILTER_NULL);
    QUARN_CHECK_AL_ERROR();
}

void OpenALEffectSlot::detachSource(ALuint source)
{
    if (!isEFXAvailable())
        return;
    // Undoes attachSource on the same send; OpenAL refuses to delete a slot that a source still
    // feeds.
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
    QUARN_CHECK_AL_ERROR();
}

} // namespace quarn::openal
