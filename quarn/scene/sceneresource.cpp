/*
 * Holds the scene by reference; without one, size() is 0, the same as for a scene without
 * children.
 */
#include "quarn/scene/sceneresource.h"

namespace quarn::scene {

std::uint32_t SceneResource::size() const
{
    return m_scene ? static_cast<std::uint32_t>(m_scene->getChildren().size()) : 0;
}

void SceneResource::setScene(Scene* scene)
{
    if (m_scene.get() != scene)
        m_scene = scene;
}

} // namespace quarn::scene
