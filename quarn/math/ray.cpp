/*
 * Inverts the matrix once and applies it to origin and direction separately.
 */
#include "quarn/math/ray.h"

namespace quarn::math {

Ray Ray::transformToLocal(const Matrix& m) const
{
    const Matrix local = m.inverse();
    return Ray(local.multiply3(origin), local.multiply333(direction));
}

} // namespace quarn::math
