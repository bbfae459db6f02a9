#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the OpenAL back end, in the order the start-up list runs them.
namespace quarn::openalreflectors {

quarn::reflect::Type* reflectOpenALAudioDevice();
quarn::reflect::Type* reflectOpenALOutputChannel();
quarn::reflect::Type* reflectOpenALReverbConfiguration();
quarn::reflect::Type* reflectOpenALEffectSlot();

// All of the above, in order.
void reflectOpenAL();

} // namespace quarn::openalreflectors
