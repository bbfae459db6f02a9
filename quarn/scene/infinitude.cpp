/*
 * Keeps the node at the observed camera's absolute translation: setCamera registers m_listener and
 * copies the current position, and the listener copies each later one. The destructor goes through
 * setCamera(nullptr) so that the camera keeps no pointer to a dead listener.
 */
#include "quarn/scene/infinitude.h"

namespace quarn::scene {

using quarn::objects::Camera;

namespace {

const char* const FOLLOWED_PROPERTY = "translationAbsolute";

} // namespace

void Infinitude::CameraTranslationListener::propertyChanged(const std::string&, const quarn::core::Any&,
                                                             const quarn::core::Any& newValue)
{
    if (const quarn::math::Vector* position = newValue.get<quarn::math::Vector>())
        m_owner->setTranslationXYZ(position->x, position->y, position->z);
}

Infinitude::Infinitude() = default;

Infinitude::Infinitude(Camera* camera) { setCamera(camera); }

// m_camera is not copied directly: setCamera would then see no change and return before
// registering this copy's own listener.
Infinitude::Infinitude(const Infinitude& other) : Node(other) { setCamera(other.m_camera.get()); }

Infinitude::~Infinitude() { setCamera(nullptr); }

void Infinitude::setCamera(Camera* camera)
{
    if (camera == m_camera.get())
        return;
    if (m_camera)
        m_camera->removeObserver(FOLLOWED_PROPERTY, &m_listener);
    if (camera) {
        camera->addObserver(FOLLOWED_PROPERTY, &m_listener);
        setTranslation(camera->translationAbsolute());
    }
    if (hasObservers("camera"))
        announce("camera", quarn::core::Any(m_camera.get()), quarn::core::Any(camera));
    // Assigned last, so m_camera still holds the old camera while its pointer is announced.
    m_camera = camera;
}

} // namespace quarn::scene
