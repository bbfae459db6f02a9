/*
 * Describes the OpenAL audio classes to the reflection system. Three of the registrations are
 * plain chains of calls; the effect slot needs more, because its effects are kept in smart
 * pointers and are offered as a container of raw pointers. reflectOpenAL runs the registrations in
 * sequence.
 */
#include "quarn/reflectors/openal/openalreflectors.h"

#include <vector>

#include "quarn/modules/openal/openalaudiodevice.h"
#include "quarn/modules/openal/openaleffectslot.h"
#include "quarn/modules/openal/openaloutputchannel.h"
#include "quarn/modules/openal/openalreverbconfiguration.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/containeraccessors.h"

namespace quarn::openalreflectors {

using namespace quarn::openal;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectOpenALAudioDevice()
{
    return Reflector<OpenALAudioDevice>("quarn::openal::OpenALAudioDevice")
        .base<quarn::audio::AudioDevice>()
        .constructor<>()
        .method("open", &OpenALAudioDevice::open)
        .method("close", &OpenALAudioDevice::close)
        .type();
}

quarn::reflect::Type* reflectOpenALOutputChannel()
{
    // No constructor is registered here, so this registration describes a channel but offers no
    // way to create one.
    return Reflector<OpenALOutputChannel>("quarn::openal::OpenALOutputChannel")
        .base<quarn::audio::OutputChannel>()
        .property("effectSlot", &OpenALOutputChannel::getEffectSlot, &OpenALOutputChannel::setEffectSlot)
        .type();
}

quarn::reflect::Type* reflectOpenALReverbConfiguration()
{
    return Reflector<OpenALReverbConfiguration>("quarn::openal::OpenALReverbConfiguration")
        .method("predefined", &OpenALReverbConfiguration::predefined)
        .type();
}

quarn::reflect::Type* reflectOpenALEffectSlot()
{
    Reflector<OpenALEffectSlot> reflector("quarn::openal::OpenALEffectSlot");
    // makeContainer below works on lastProperty, so effects must stay the last property registered
    // before that call.
    reflector.base<quarn::core::RefCounted>().property("effects", &OpenALEffectSlot::getEffects);
    quarn::assetsreflectors::makeContainer<OpenALEffectSlot, OpenALEffect*>(
        reflector.lastProperty(),
        {[](OpenALEffectSlot& slot) {
             // The vector is a snapshot: effects added to or removed from the slot later do not
             // change it. Its raw pointers hold no reference, so they stay valid only while the
             // slot or another owner keeps the effects alive.
             std::vector<OpenALEffect*> effects;
             for (const OpenALEffectRefPtr& effect : slot.getEffects())
                 effects.push_back(effect.get());
             return effects;
         },
         [](OpenALEffectSlot& slot, OpenALEffect* const& effect) { slot.addEffect(effect); },
         [](OpenALEffectSlot& slot, OpenALEffect* const& effect) { slot.removeEffect(effect); },
         [](OpenALEffectSlot& slot) { slot.clearEffects(); }});
    return reflector.type();
}

void reflectOpenAL()
{
    reflectOpenALAudioDevice();
    reflectOpenALOutputChannel();
    reflectOpenALReverbConfiguration();
    reflectOpenALEffectSlot();
}

} // namespace quarn::openalreflectors
