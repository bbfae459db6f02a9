#include "quarn/modules/openal/openaleffect.h"

#include "quarn/core/logger.h"
#include "quarn/modules/openal/openalefx.h"
#include "quarn/modules/openal/openalerror.h"

namespace quarn::openal {

namespace {

// The speed of sound in metres per second, above which the air-absorption
// limit of the high-frequency decay is left off.
constexpr float PHYSICAL_SPEED_LIMIT = 1000.0f;

} // namespace

// OpenAL derives the decay limit from the listener's speed of sound, which
// the device scales up for the game's Doppler effect (340 × 100 units a
// second). Taken as metres, that drives the limited decay to nothing, and
// the OpenAL Soft that Debian ships stops the process with a failed
// assertion when a source plays into such a reverb.
bool OpenALEffect::hfLimitAllowed()
{
    return alGetFloat(AL_SPEED_OF_SOUND) * alGetFloat(AL_DOPPLER_VELOCITY) <= PHYSICAL_SPEED_LIMIT;
}

OpenALEffect::OpenALEffect() : OpenALEffect(OpenALReverbConfiguration::predefined(0)) {}

OpenALEffect::OpenALEffect(const OpenALReverbConfiguration& configuration) : m_configuration(configuration) {}

OpenALEffect::~OpenALEffect()
{
    if (m_effect && isEFXAvailable()) {
        efx().deleteEffects(1, &m_effect);
        alGetError();
    }
}

void OpenALEffect::setType()
{
    efx().effecti(m_effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
}

bool OpenALEffect::createImpl(ALuint slot)
{
    if (!isEFXAvailable())
        return false;
    const EFXFunctions& f = efx();
    m_slot = slot;
    // OpenAL keeps an error until it is asked for; one another call left
    // pending must not read as the effect names running out.
    alGetError();
    f.genEffects(1, &m_effect);
    if (alGetError() != AL_NO_ERROR) {
        m_effect = 0;
        QUARN_LOG(LOG_ERROR) << "No free OpenAL Effects left" << std::endl;
        return false;
    }
    if (f.isEffect(m_effect)) {
        setType();
        QUARN_CHECK_AL_ERROR();
        if (f.isAuxiliaryEffectSlot(m_slot)) {
            f.auxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, ALint(m_effect));
            QUARN_CHECK_AL_ERROR();
        }
        QUARN_CHECK_AL_ERROR();
    }
    setConfiguration(m_configuration);
    return true;
}

void OpenALEffect::setConfiguration(const OpenALReverbConfiguration& configuration)
{
    m_configuration = configuration;
    if (!isEFXAvailable())
        return;
    const EFXFunctions& f = efx();
    const OpenALReverbConfiguration& c = m_configuration;
    alGetError();
    f.auxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    setType();
    f.effectf(m_effect, AL_EAXREVERB_DENSITY, c.density);
    f.effectf(m_effect, AL_EAXREVERB_DIFFUSION, c.diffusion);
    f.effectf(m_effect, AL_EAXREVERB_GAIN, c.gain);
    f.effectf(m_effect, AL_EAXREVERB_GAINHF, c.gainHF);
    f.effectf(m_effect, AL_EAXREVERB_GAINLF, c.gainLF);
    f.effectf(m_effect, AL_EAXREVERB_DECAY_TIME, c.decayTime);
    f.effectf(m_effect, AL_EAXREVERB_DECAY_HFRATIO, c.decayHFRatio);
    f.effectf(m_effect, AL_EAXREVERB_DECAY_LFRATIO, c.decayLFRatio);
    f.effectf(m_effect, AL_EAXREVERB_REFLECTIONS_GAIN, c.reflectionsGain);
    f.effectf(m_effect, AL_EAXREVERB_REFLECTIONS_DELAY, c.reflectionsDelay);
    f.effectfv(m_effect, AL_EAXREVERB_REFLECTIONS_PAN, c.reflectionsPan);
    f.effectf(m_effect, AL_EAXREVERB_LATE_REVERB_GAIN, c.lateReverbGain);
    f.effectf(m_effect, AL_EAXREVERB_LATE_REVERB_DELAY, c.lateReverbDelay);
    f.effectfv(m_effect, AL_EAXREVERB_LATE_REVERB_PAN, c.lateReverbPan);
    f.effectf(m_effect, AL_EAXREVERB_ECHO_TIME, c.echoTime);
    f.effectf(m_effect, AL_EAXREVERB_ECHO_DEPTH, c.echoDepth);
    f.effectf(m_effect, AL_EAXREVERB_MODULATION_TIME, c.modulationTime);
    f.effectf(m_effect, AL_EAXREVERB_MODULATION_DEPTH, c.modulationDepth);
    f.effectf(m_effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, c.airAbsorptionGainHF);
    f.effectf(m_effect, AL_EAXREVERB_HFREFERENCE, c.hfReference);
    f.effectf(m_effect, AL_EAXREVERB_LFREFERENCE, c.lfReference);
    f.effectf(m_effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, c.roomRolloffFactor);
    f.effecti(m_effect, AL_EAXREVERB_DECAY_HFLIMIT, hfLimitAllowed() ? c.decayHFLimit : AL_FALSE);
    f.auxiliaryEffectSloti(m_slot, AL_EFFECTSLOT_EFFECT, ALint(m_effect));
    // Parameters a driver refuses are left at its values.
    alGetError();
}

} // namespace quarn::openal
