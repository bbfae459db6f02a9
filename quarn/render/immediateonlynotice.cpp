#include "quarn/render/immediateonlynotice.h"

#include "quarn/core/logger.h"

namespace quarn::render {

void ImmediateOnlyNotice::logOnce(const std::string& passName)
{
    if (m_logged)
        return;
    m_logged = true;
    QUARN_LOG(LOG_INFO) << "Render pass '" << passName
                        << "' draws its effect only when drawn directly; compiled it only switches targets and clears"
                        << std::endl;
}

} // namespace quarn::render
