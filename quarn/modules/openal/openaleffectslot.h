#pragma once

#include <AL/al.h>

#include <vector>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/openal/openaleffect.h"

namespace quarn::openal {

// An auxiliary effect slot and the effects loaded into it; sources that send
// to it are heard through its effects.
class OpenALEffectSlot : public quarn::core::RefCounted
{
public:
    using EffectList = std::vector<OpenALEffectRefPtr>;

    // Makes the slot when EFX is available.
    OpenALEffectSlot();
    OpenALEffectSlot(const OpenALEffectSlot&) = delete;
    OpenALEffectSlot& operator=(const OpenALEffectSlot&) = delete;
    ~OpenALEffectSlot() override;

    // Creates the effect in this slot and keeps it.
    void addEffect(OpenALEffect* effect);
    void removeEffect(OpenALEffect* effect);
    void clearEffects();
    const EffectList& getEffects() const { return m_effects; }

    void attachSource(ALuint source);
    void detachSource(ALuint source);

    ALuint getSlot() const { return m_slot; }

private:
    ALuint m_slot = 0;
    EffectList m_effects;
};

using OpenALEffectSlotRefPtr = quarn::core::RefPtr<OpenALEffectSlot>;

} // namespace quarn::openal
