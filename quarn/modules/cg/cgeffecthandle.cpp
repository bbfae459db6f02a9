/*
 * Ties an effect to the context user it needs: the effect is destroyed before that user is given
 * back, because destroying it still reaches into its context.
 */
#include "quarn/modules/cg/cgeffecthandle.h"

#include "quarn/core/exception.h"

namespace quarn::cg {

CgEffectHandle::CgEffectHandle(CGcontext context, CGeffect effect, ContextRelease release)
    : m_context(context), m_effect(effect), m_release(std::move(release))
{
}

CgEffectHandle::~CgEffectHandle()
{
    if (m_effect)
        cgDestroyEffect(m_effect);
    if (m_context && m_release)
        m_release(m_context);
}

void CgEffectHandle::load(CgEffectHandleRefPtr& slot, CGcontext context, const std::string& text,
                          ContextRelease release)
{
    slot = nullptr;
    cgGLRegisterStates(context);
    CGeffect effect = cgCreateEffect(context, text.c_str(), nullptr);
    if (!effect) {
        const char* listing = cgGetLastListing(context);
        // Copied before the release, which may destroy the context that holds the listing.
        std::string message = listing && *listing ? listing : "Unable to create effect!";
        if (release)
            release(context);
        throw quarn::core::Exception(message);
    }
    slot = new CgEffectHandle(context, effect, std::move(release));
}

} // namespace quarn::cg
