#pragma once

#include "quarn/core/controller.h"
#include "quarn/core/refptr.h"
#include "quarn/framework/console.h"
#include "quarn/math/vector.h"
#include "quarn/physics/space.h"

namespace quarn::core {
class Stat;
}
namespace quarn::objects {
class Camera;
}
namespace quarn::physics {
class Body;
}
namespace quarn::pebblewick {
class Actor;
}
namespace quarn::pebblewick::soundsystem {
class SoundController;
}
namespace quarn::pebblewick::pellix::strategies {
class CameraStrategy;
}

namespace quarn::pebblewick::pellix::controllers {

// Accepts every contact but those of one body (the player's own).
class LineOfSightCallback : public quarn::physics::Space::CollisionCallback
{
public:
    explicit LineOfSightCallback(quarn::physics::Body* ignored) : m_ignored(ignored) {}
    bool accept(quarn::physics::Body* body) override { return body != m_ignored; }

private:
    quarn::physics::Body* m_ignored;
};

// Moves the level camera, as a controller of the camera node: the current
// player state's camera strategy names a boom (pivot and eye relative to
// the player), a zoom and a view target; the camera rides the boom on a
// critically damped spring, comes in at once where scenery blocks the line
// of sight and glides back out when it clears.
class CameraController : public quarn::core::Controller
{
public:
    static constexpr float STIFFNESS = 6.25f;
    static constexpr float DAMPING = 5.0f;
    static constexpr float SIGHT_RADIUS = 0.1f;
    static constexpr float READOUT_RANGE = 1000.0f;

    explicit CameraController(Actor* owner);
    CameraController(const CameraController& other);
    ~CameraController() override;

    void evaluate(double time, double dt) override;
    quarn::core::Controller* clone() const override { return new CameraController(*this); }

    // Puts the camera offset on the current state's boom at its zoom at
    // once, without the spring, so that a level starts with the camera in
    // place.
    void applyZoom();

    // Evaluated after the camera is placed, with the level's fade pass on.
    quarn::core::Controller* getAttachedController() const { return m_attached.get(); }
    void setAttachedController(quarn::core::Controller* controller) { m_attached = controller; }
    soundsystem::SoundController* getSound() const { return m_sound.get(); }
    void setSound(soundsystem::SoundController* sound);

    const quarn::math::Vector& getCameraOffset() const { return m_cameraOffset; }
    float getSpringVelocity() const { return m_springVelocity; }
    Actor* getOwner() const { return m_owner; }
    // The console line of the read-out, once a console showed it.
    quarn::framework::Console::TextLine* getReadout() const { return m_readout; }

private:
    strategies::CameraStrategy* cameraStrategy() const;
    quarn::math::Vector playerPosition() const;
    quarn::physics::Body* playerBody() const;
    // The fraction of the boom that is clear of scenery, 1 when all of it.
    float lineOfSight(const quarn::math::Vector& from, const quarn::math::Vector& to) const;
    // The line of sight keeps the scenery SIGHT_RADIUS off the camera; a
    // near plane beyond that reach would still cut away what is that close
    // (a wall seen through, the floor from below, the player at close
    // range). While anything lies before the camera's own near plane, the
    // plane is pulled inside the sight sphere; otherwise the camera keeps
    // its own, and with it the depth precision of its view.
    void fitNearPlane(quarn::objects::Camera& camera);
    bool somethingBefore(quarn::objects::Camera& camera, float depth, float slope, float aspect) const;
    void updateFadePass();
    void updateReadout(quarn::objects::Node& camera);

    Actor* m_owner;
    quarn::core::ControllerRefPtr m_attached;
    quarn::core::RefPtr<soundsystem::SoundController> m_sound;
    quarn::core::Stat* m_distance;
    quarn::framework::ConsoleRefPtr m_readoutConsole;
    quarn::framework::Console::TextLine* m_readout = nullptr;
    float m_springVelocity = 0.0f;
    // The near plane the camera came with, and the one last given to it.
    float m_ownNearPlane = 0.0f;
    float m_fittedNearPlane = -1.0f;
    quarn::math::Vector m_cameraOffset = quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
};

using CameraControllerRefPtr = quarn::core::RefPtr<CameraController>;

} // namespace quarn::pebblewick::pellix::controllers
