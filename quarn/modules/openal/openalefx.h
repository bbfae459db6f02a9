/*
 * Declares a table of EFX function pointers that is filled at run time, so the program needs no
 * link-time symbols for the extension. Load first, then test availability, then call through
 * efx().
 */
#pragma once

#include <AL/al.h>
#include <AL/efx.h>

namespace quarn::openal {

// The EFX entry points, null until loaded by name.
struct EFXFunctions
{
    // The pointer types come from efx.h and carry the signature and calling convention of each
    // function. The null defaults are what mark an entry as not loaded.
    LPALGENEFFECTS genEffects = nullptr;
    LPALDELETEEFFECTS deleteEffects = nullptr;
    LPALISEFFECT isEffect = nullptr;
    LPALEFFECTI effecti = nullptr;
    LPALEFFECTIV effectiv = nullptr;
    LPALEFFECTF effectf = nullptr;
    LPALEFFECTFV effectfv = nullptr;
    LPALGETEFFECTI getEffecti = nullptr;
    LPALGETEFFECTIV getEffectiv = nullptr;
    LPALGETEFFECTF getEffectf = nullptr;
    LPALGETEFFECTFV getEffectfv = nullptr;
    // The filter functions count towards availability like the rest: a library that lacks one of
    // them also leaves effect slots ungenerated.
    LPALGENFILTERS genFilters = nullptr;
    LPALDELETEFILTERS deleteFilters = nullptr;
    LPALISFILTER isFilter = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERIV filteriv = nullptr;
    LPALFILTERF filterf = nullptr;
    LPALFILTERFV filterfv = nullptr;
    LPALGETFILTERI getFilteri = nullptr;
    LPALGETFILTERIV getFilteriv = nullptr;
    LPALGETFILTERF getFilterf = nullptr;
    LPALGETFILTERFV getFilterfv = nullptr;
    LPALGENAUXILIARYEFFECTSLOTS genAuxiliaryEffectSlots = nullptr;
    LPALDELETEAUXILIARYEFFECTSLOTS deleteAuxiliaryEffectSlots = nullptr;
    LPALISAUXILIARYEFFECTSLOT isAuxiliaryEffectSlot = nullptr;
    LPALAUXILIARYEFFECTSLOTI auxiliaryEffectSloti = nullptr;
    LPALAUXILIARYEFFECTSLOTIV auxiliaryEffectSlotiv = nullptr;
    LPALAUXILIARYEFFECTSLOTF auxiliaryEffectSlotf = nullptr;
    LPALAUXILIARYEFFECTSLOTFV auxiliaryEffectSlotfv = nullptr;
    LPALGETAUXILIARYEFFECTSLOTI getAuxiliaryEffectSloti = nullptr;
    LPALGETAUXILIARYEFFECTSLOTIV getAuxiliaryEffectSlotiv = nullptr;
    LPALGETAUXILIARYEFFECTSLOTF getAuxiliaryEffectSlotf = nullptr;
    LPALGETAUXILIARYEFFECTSLOTFV getAuxiliaryEffectSlotfv = nullptr;
};

using ProcAddressLookup = void* (*)(const ALchar* name);

// Returns the shared table itself, not a copy, so what loadEFX writes is seen by later calls
// everywhere.
EFXFunctions& efx();
// Fills the entry points through the lookup (OpenAL's own by default).
void loadEFX(ProcAddressLookup lookup = nullptr);
// True when all 33 entry points were found.
bool isEFXAvailable();

} // namespace quarn::openal
