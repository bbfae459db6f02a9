#pragma once

#include <cstdint>

namespace quarn::openal {

// The parameters of an EFX EAX reverb, in the order of its property set.
struct OpenALReverbConfiguration
{
    static constexpr int PREDEFINED_COUNT = 26;

    float density;
    float diffusion;
    float gain;
    float gainHF;
    float gainLF;
    float decayTime;
    float decayHFRatio;
    float decayLFRatio;
    float reflectionsGain;
    float reflectionsDelay;
    float reflectionsPan[3];
    float lateReverbGain;
    float lateReverbDelay;
    float lateReverbPan[3];
    float echoTime;
    float echoDepth;
    float modulationTime;
    float modulationDepth;
    float airAbsorptionGainHF;
    float hfReference;
    float lfReference;
    float roomRolloffFactor;
    std::int32_t decayHFLimit;

    // The standard environments: 0 generic, 1 padded cell, 2 room, 3 bathroom,
    // 4 living room, 5 stone room, 6 auditorium, 7 concert hall, 8 cave,
    // 9 arena, 10 hangar, 11 carpeted hallway, 12 hallway, 13 stone corridor,
    // 14 alley, 15 forest, 16 city, 17 mountains, 18 quarry, 19 plain,
    // 20 parking lot, 21 sewer pipe, 22 underwater, 23 drugged, 24 dizzy,
    // 25 psychotic. Other indices throw OutOfBoundsException.
    static const OpenALReverbConfiguration& predefined(std::int32_t index);
};

} // namespace quarn::openal
