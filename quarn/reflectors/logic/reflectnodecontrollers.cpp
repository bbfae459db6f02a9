/*
 * Registers the node controllers. NodeController has no registered constructor and serves as the
 * base, while the rotation controller can be created either without arguments or from a float and
 * a vector, in that order.
 */
#include "quarn/logic/controllers/noderotationcontroller.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/math/vector.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/logic/logicreflectors.h"

namespace quarn::logicreflectors {

using quarn::logic::NodeController;
using quarn::logic::controllers::NodeRotationController;

void reflectNodeControllers()
{
    quarn::reflect::Reflector<NodeController>("quarn::logic::NodeController")
        .base<quarn::core::Controller>()
        .refPtr();
    quarn::reflect::Reflector<NodeRotationController>("quarn::logic::controllers::NodeRotationController")
        .base<NodeController>()
        .constructor<>()
        .constructor<float, quarn::math::Vector>({"parameter1", "parameter2"})
        .refPtr();
}

} // namespace quarn::logicreflectors
