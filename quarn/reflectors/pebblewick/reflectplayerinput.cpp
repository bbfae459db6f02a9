#include "apps/pebblewick/pellix/controllers/cameracontroller.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

using quarn::reflect::Reflector;

quarn::reflect::Type* reflectCameraController()
{
    // Scripts reach it through the player's cameraController; it shows no
    // members of its own.
    return Reflector<quarn::pebblewick::pellix::controllers::CameraController>(
               "quarn::pebblewick::pellix::controllers::CameraController")
        .base<quarn::core::Controller>()
        .refPtr()
        .type();
}

void reflectPlayerControls() { reflectCameraController(); }

} // namespace quarn::pebblewickreflectors
