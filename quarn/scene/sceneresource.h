#pragma once

#include "quarn/assets/resource.h"
#include "quarn/scene/scene.h"

namespace quarn::scene {

// The asset-system resource whose content is one scene.
class SceneResource : public quarn::assets::Resource
{
public:
    SceneResource() = default;
    SceneResource(const SceneResource& other) = default;

    quarn::core::RefCounted* data() override { return m_scene.get(); }
    // The number of the scene's direct children.
    std::uint32_t size() const override;
    // Shares the scene; a resource copy never copies the scene.
    virtual SceneResource* clone() const { return new SceneResource(*this); }

    Scene* getScene() const { return m_scene.get(); }
    void setScene(Scene* scene);

private:
    SceneRefPtr m_scene;
};

using SceneResourceRefPtr = quarn::core::RefPtr<SceneResource>;

} // namespace quarn::scene
