/*
 * Serves ready-made reverb settings by index from a constant table built with the preset macros of
 * efx-presets.h.
 */
#include "quarn/modules/openal/openalreverbconfiguration.h"

#include <AL/efx-presets.h>

#include "quarn/core/outofboundsexception.h"

namespace quarn::openal {

namespace {

// Each macro expands to a braced list of values, so they land in the struct by position:
// reordering its float fields would still compile but mix up the parameters. The order here also
// defines the public index, for example 2 for room.
const OpenALReverbConfiguration PRESETS[OpenALReverbConfiguration::PREDEFINED_COUNT] = {
    EFX_REVERB_PRESET_GENERIC,    EFX_REVERB_PRESET_PADDEDCELL,    EFX_REVERB_PRESET_ROOM,
    EFX_REVERB_PRESET_BATHROOM,   EFX_REVERB_PRESET_LIVINGROOM,    EFX_REVERB_PRESET_STONEROOM,
    EFX_REVERB_PRESET_AUDITORIUM, EFX_REVERB_PRESET_CONCERTHALL,   EFX_REVERB_PRESET_CAVE,
    EFX_REVERB_PRESET_ARENA,      EFX_REVERB_PRESET_HANGAR,        EFX_REVERB_PRESET_CARPETEDHALLWAY,
    EFX_REVERB_PRESET_HALLWAY,    EFX_REVERB_PRESET_STONECORRIDOR, EFX_REVERB_PRESET_ALLEY,
    EFX_REVERB_PRESET_FOREST,     EFX_REVERB_PRESET_CITY,          EFX_REVERB_PRESET_MOUNTAINS,
    EFX_REVERB_PRESET_QUARRY,     EFX_REVERB_PRESET_PLAIN,         EFX_REVERB_PRESET_PARKINGLOT,
    EFX_REVERB_PRESET_SEWERPIPE,  EFX_REVERB_PRESET_UNDERWATER,    EFX_REVERB_PRESET_DRUGGED,
    EFX_REVERB_PRESET_DIZZY,      EFX_REVERB_PRESET_PSYCHOTIC,
};

} // namespace

const OpenALReverbConfiguration& OpenALReverbConfiguration::predefined(std::int32_t index)
{
    // Valid indices run from 0 to 25; 26 and -1 throw. The returned reference points into the
    // static table.
    if (index < 0 || index >= PREDEFINED_COUNT)
        QUARN_THROW(quarn::core::OutOfBoundsException, index, PREDEFINED_COUNT);
    return PRESETS[index];
}

} // namespace quarn::openal
