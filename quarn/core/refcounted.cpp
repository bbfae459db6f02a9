#include "quarn/core/refcounted.h"

namespace quarn::core {

void RefCounted::release()
{
    if (m_count-- != 1)
        return;
    finalize();
    // finalize may revive the object by taking a new reference.
    if (m_count == 0)
        delete this;
}

} // namespace quarn::core
