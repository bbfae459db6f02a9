#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/graphics/rendertarget.h"

namespace quarn::pebblewick::renderer {

// The render passes of one stage in fixed, named slots, so that the renderer
// scripts and the game's code find them by index. The slots only hold the
// passes; they run in the order the renderer script adds them. The passes
// are reached through reflection: a pass has a "name" property and a
// "renderTarget" property (or a "setRenderTarget" method).
class RenderPassManager
{
public:
    enum RenderPassIndex {
        RP_SHADOW_MAP = 0,
        RP_PRE_PASS = 1,
        RP_SOFT_SHADOWS = 2,
        RP_SCENE = 3,
        RP_SCENE_BLUR = 4,
        RP_DEPTH_OF_FIELD = 5,
        RP_OUTLINES = 6,
        RP_PARTICLES = 7,
        RP_FLUFF = 8,
        RP_HIGHLIGHT = 9,
        RP_HIGHLIGHT_EDGE = 10,
        RP_HIGHLIGHT_OVERDRAW = 11,
        RP_HIGHLIGHT_COMBINE = 12,
        RP_VIGNETTE = 13,
        RP_FXAA = 14,
        RP_ORTHO = 15,
        RP_SCENARIO = 16,
        RP_FADE = 17,
        RP_PROFILER = 18
    };
    static constexpr std::size_t PASS_COUNT = 19;

    using PassRefPtr = quarn::core::RefPtr<quarn::core::RefCounted>;

    // The fixed name of a slot; empty outside the enumeration.
    static std::string getPassName(int index);
    // The first slot of that exact name; RP_SCENE when none has it.
    static int findPassIndex(const std::string& name);

    // Takes the pass into the slot, releasing the previous one, and renames
    // the pass after the slot. An index outside the slots is ignored.
    void registerRenderPass(int index, quarn::core::RefCounted* pass);
    // Empty for an unused slot or an index outside the slots.
    quarn::core::RefCounted* getRenderPass(int index) const;
    // Every held pass drawing into the old target draws into the new one.
    void replaceRenderTarget(quarn::graphics::RenderTarget* oldTarget, quarn::graphics::RenderTarget* newTarget);
    // Drops every pass, so one renderer script's passes do not outlive it.
    void clear();

private:
    std::array<PassRefPtr, PASS_COUNT> m_passes;
};

} // namespace quarn::pebblewick::renderer
