#pragma once

#include "apps/pebblewick/model/entity.h"

namespace quarn::pebblewick {

// A camera placed in a level, which cutscenes and the developer GUI look
// through. It gets no material, script or body.
class CutSceneCamera : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"cutscenecam"};

    CutSceneCamera() : Entity(AB_NEVER, RB_RESET, BO_NONE) {}
    // Shares the camera node.
    CutSceneCamera(const CutSceneCamera& other) = default;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new CutSceneCamera(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;

    quarn::objects::Node* getCamera() const { return m_camera.get(); }
    void setCamera(quarn::objects::Node* camera) { m_camera = camera; }

private:
    quarn::objects::NodeRefPtr m_camera;
};

} // namespace quarn::pebblewick
