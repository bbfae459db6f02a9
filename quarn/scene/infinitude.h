#pragma once

#include "quarn/core/propertylistener.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/node.h"

namespace quarn::scene {

// A node that keeps itself at a camera's position: what hangs below it (a
// sky, far scenery) moves with the viewer and never comes closer. Only the
// translation follows the camera; rotation and scale stay its own.
class Infinitude : public quarn::objects::Node
{
public:
    // Moves its owner to every absolute translation the camera announces.
    class CameraTranslationListener : public quarn::core::PropertyListener
    {
    public:
        explicit CameraTranslationListener(Infinitude* owner) : m_owner(owner) {}
        void propertyChanged(const std::string& name, const quarn::core::Any& oldValue,
                             const quarn::core::Any& newValue) override;

    private:
        Infinitude* m_owner;
    };

    Infinitude();
    explicit Infinitude(quarn::objects::Camera* camera);
    Infinitude(const Infinitude& other);
    Infinitude& operator=(const Infinitude&) = delete;
    ~Infinitude() override;

    Infinitude* clone() const override { return new Infinitude(*this); }

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    // Follows the camera from now on, moving there at once; null stops.
    void setCamera(quarn::objects::Camera* camera);

private:
    quarn::core::RefPtr<quarn::objects::Camera> m_camera;
    CameraTranslationListener m_listener{this};
};

using InfinitudeRefPtr = quarn::core::RefPtr<Infinitude>;

} // namespace quarn::scene
