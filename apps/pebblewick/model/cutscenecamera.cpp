/*
 * Hangs the camera node in the level scene on entry and takes it from whatever parent it has on
 * exit; the steps of the Entity base do not run.
 */
#include "apps/pebblewick/model/cutscenecamera.h"

#include "apps/pebblewick/stage/levelservices.h"

namespace quarn::pebblewick {

void CutSceneCamera::addToWorld(LevelServices* stage)
{
    if (!m_camera || !stage)
        return;
    if (quarn::objects::Node* scene = stage->getLevelScene())
        scene->addChild(m_camera.get());
}

void CutSceneCamera::removeFromWorld(LevelServices*)
{
    if (!m_camera)
        return;
    if (quarn::objects::Node* parent = m_camera->getParent())
        parent->removeChild(m_camera.get());
}

} // namespace quarn::pebblewick
