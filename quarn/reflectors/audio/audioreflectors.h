#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the audio classes, in the order the start-up list runs them.
namespace quarn::audioreflectors {

quarn::reflect::Type* reflectAudioDevice();
quarn::reflect::Type* reflectNullAudioDevice();
quarn::reflect::Type* reflectSampleStream();
quarn::reflect::Type* reflectSampleBuffer();
quarn::reflect::Type* reflectWAVSampleStream();
quarn::reflect::Type* reflectSound();
quarn::reflect::Type* reflectSoundImporter();

// All of the above, in order.
void reflectAudio();

} // namespace quarn::audioreflectors
