#pragma once

#include <functional>
#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/modules/cg/cgruntime.h"

namespace quarn::cg {

// A loaded effect and the context user it holds. A material and its clones
// share one handle, so the effect is destroyed and the context user given
// back once, when the last of them lets go.
class CgEffectHandle : public quarn::core::RefCounted
{
public:
    // Gives back the context user the handle held (the shared context's count).
    using ContextRelease = std::function<void(CGcontext)>;

    CgEffectHandle(CGcontext context, CGeffect effect, ContextRelease release);
    ~CgEffectHandle() override;
    CgEffectHandle(const CgEffectHandle&) = delete;
    CgEffectHandle& operator=(const CgEffectHandle&) = delete;

    CGcontext getContext() const { return m_context; }
    CGeffect getEffect() const { return m_effect; }

    // Loads effect text into the slot: the slot's previous handle is let go
    // first, so a second load never leaves the old effect behind. On a parse
    // error the context user is given back and quarn::core::Exception is
    // thrown with the listing, or "Unable to create effect!" without one.
    static void load(quarn::core::RefPtr<CgEffectHandle>& slot, CGcontext context, const std::string& text,
                     ContextRelease release);

private:
    CGcontext m_context;
    CGeffect m_effect;
    ContextRelease m_release;
};

using CgEffectHandleRefPtr = quarn::core::RefPtr<CgEffectHandle>;

} // namespace quarn::cg
