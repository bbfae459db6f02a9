/*
 * Looks up the EFX extension functions by name at run time and keeps the pointers in one table for
 * the whole process. loadEFX fills the table, efx() hands it out, and isEFXAvailable reports
 * whether it is complete. Until loadEFX has run, each entry is null and isEFXAvailable returns
 * false, so code has to test it before calling through the table.
 */
#include "quarn/modules/openal/openalefx.h"

#include <utility>

namespace quarn::openal {

namespace {

// Gives alGetProcAddress the exact signature of ProcAddressLookup, so that its address can stand
// in as the default lookup.
void* openALLookup(const ALchar* name)
{
    return alGetProcAddress(name);
}

// F is deduced from the table field, so the cast yields that field's own pointer type. A null
// result is stored as it is and shows up later in isEFXAvailable.
template <class F> void load(ProcAddressLookup lookup, F& slot, const char* name)
{
    slot = reinterpret_cast<F>(lookup(name));
}

} // namespace

EFXFunctions& efx()
{
    // Built on the first call, with null entries, so the table exists even when another static
    // initialiser asks for it.
    static EFXFunctions functions;
    return functions;
}

void loadEFX(ProcAddressLookup lookup)
{
    // A caller may supply its own lookup; null selects OpenAL's. Every entry is overwritten on
    // each call, so a second load replaces the first completely, including with nulls.
    if (!lookup)
        lookup = &openALLookup;
    EFXFunctions& f = efx();
    // Nothing at compile time ties a name to its field: a mismatched pair would still be cast and
    // then called with the wrong signature.
    load(lookup, f.genEffects, "alGenEffects");
    load(lookup, f.deleteEffects, "alDeleteEffects");
    load(lookup, f.isEffect, "alIsEffect");
    load(lookup, f.effecti, "alEffecti");
    load(lookup, f.effectiv, "alEffectiv");
    load(lookup, f.effectf, "alEffectf");
    load(lookup, f.effectfv, "alEffectfv");
    load(lookup, f.getEffecti, "alGetEffecti");
    load(lookup, f.getEffectiv, "alGetEffectiv");
    load(lookup, f.getEffectf, "alGetEffectf");
    load(lookup, f.getEffectfv, "alGetEffectfv");
    load(lookup, f.genFilters, "alGenFilters");
    load(lookup, f.deleteFilters, "alDeleteFilters");
    load(lookup, f.isFilter, "alIsFilter");
    load(lookup, f.filteri, "alFilteri");
    load(lookup, f.filteriv, "alFilteriv");
    load(lookup, f.filterf, "alFilterf");
    load(lookup, f.filterfv, "alFilterfv");
    load(lookup, f.getFilteri, "alGetFilteri");
    load(lookup, f.getFilteriv, "alGetFilteriv");
    load(lookup, f.getFilterf, "alGetFilterf");
    load(lookup, f.getFilterfv, "alGetFilterfv");
    load(lookup, f.genAuxiliaryEffectSlots, "alGenAuxiliaryEffectSlots");
    load(lookup, f.deleteAuxiliaryEffectSlots, "alDeleteAuxiliaryEffectSlots");
    load(lookup, f.isAuxiliaryEffectSlot, "alIsAuxiliaryEffectSlot");
    load(lookup, f.auxiliaryEffectSloti, "alAuxiliaryEffectSloti");
    load(lookup, f.auxiliaryEffectSlotiv, "alAuxiliaryEffectSlotiv");
    load(lookup, f.auxiliaryEffectSlotf, "alAuxiliaryEffectSlotf");
    load(lookup, f.auxiliaryEffectSlotfv, "alAuxiliaryEffectSlotfv");
    load(lookup, f.getAuxiliaryEffectSloti, "alGetAuxiliaryEffectSloti");
    load(lookup, f.getAuxiliaryEffectSlotiv, "alGetAuxiliaryEffectSlotiv");
    load(lookup, f.getAuxiliaryEffectSlotf, "alGetAuxiliaryEffectSlotf");
    load(lookup, f.getAuxiliaryEffectSlotfv, "alGetAuxiliaryEffectSlotfv");
}

bool isEFXAvailable()
{
    const EFXFunctions& f = efx();
    // The pointers have different types, so they are converted to one type that a single loop can
    // test. A field added to EFXFunctions needs an entry here as well as in loadEFX, or its
    // absence goes unnoticed.
    const void* all[] = {
        reinterpret_cast<const void*>(f.genEffects),
        reinterpret_cast<const void*>(f.deleteEffects),
        reinterpret_cast<const void*>(f.isEffect),
        reinterpret_cast<const void*>(f.effecti),
        reinterpret_cast<const void*>(f.effectiv),
        reinterpret_cast<const void*>(f.effectf),
        reinterpret_cast<const void*>(f.effectfv),
        reinterpret_cast<const void*>(f.getEffecti),
        reinterpret_cast<const void*>(f.getEffectiv),
        reinterpret_cast<const void*>(f.getEffectf),
        reinterpret_cast<const void*>(f.getEffectfv),
        reinterpret_cast<const void*>(f.genFilters),
        reinterpret_cast<const void*>(f.deleteFilters),
        reinterpret_cast<const void*>(f.isFilter),
        reinterpret_cast<const void*>(f.filteri),
        reinterpret_cast<const void*>(f.filteriv),
        reinterpret_cast<const void*>(f.filterf),
        reinterpret_cast<const void*>(f.filterfv),
        reinterpret_cast<const void*>(f.getFilteri),
        reinterpret_cast<const void*>(f.getFilteriv),
        reinterpret_cast<const void*>(f.getFilterf),
        reinterpret_cast<const void*>(f.getFilterfv),
        reinterpret_cast<const void*>(f.genAuxiliaryEffectSlots),
        reinterpret_cast<const void*>(f.deleteAuxiliaryEffectSlots),
        reinterpret_cast<const void*>(f.isAuxiliaryEffectSlot),
        reinterpret_cast<const void*>(f.auxiliaryEffectSloti),
        reinterpret_cast<const void*>(f.auxiliaryEffectSlotiv),
        reinterpret_cast<const void*>(f.auxiliaryEffectSlotf),
        reinterpret_cast<const void*>(f.auxiliaryEffectSlotfv),
        reinterpret_cast<const void*>(f.getAuxiliaryEffectSloti),
        reinterpret_cast<const void*>(f.getAuxiliaryEffectSlotiv),
        reinterpret_cast<const void*>(f.getAuxiliaryEffectSlotf),
        reinterpret_cast<const void*>(f.getAuxiliaryEffectSlotfv),
    };
    // One gap is enough: with 32 of 33 functions found the answer is false, so callers need not
    // test single pointers. The table is scanned on each call, so the answer follows the latest
    // load.
    for (const void* function : all)
        if (!function)
            return false;
    return true;
}

} // namespace quarn::openal
