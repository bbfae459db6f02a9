#pragma once

#include <AL/al.h>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/modules/openal/openalreverbconfiguration.h"

namespace quarn::openal {

// An EFX EAX reverb loaded into an auxiliary effect slot.
class OpenALEffect : public quarn::core::RefCounted
{
public:
    OpenALEffect();
    explicit OpenALEffect(const OpenALReverbConfiguration& configuration);
    OpenALEffect(const OpenALEffect&) = delete;
    OpenALEffect& operator=(const OpenALEffect&) = delete;
    ~OpenALEffect() override;

    // Makes the effect in the slot; false without EFX or free effects.
    bool createImpl(ALuint slot);
    // Applies the parameters and loads the effect into its slot again.
    void setConfiguration(const OpenALReverbConfiguration& configuration);
    const OpenALReverbConfiguration& getConfiguration() const { return m_configuration; }

    ALuint getEffect() const { return m_effect; }
    ALuint getSlot() const { return m_slot; }

    // Whether the decay HF limit of a configuration reaches OpenAL.
    static bool hfLimitAllowed();

private:
    void setType();

    OpenALReverbConfiguration m_configuration;
    ALuint m_effect = 0;
    ALuint m_slot = 0;
};

using OpenALEffectRefPtr = quarn::core::RefPtr<OpenALEffect>;

} // namespace quarn::openal
