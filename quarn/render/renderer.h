#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "quarn/graphics/viewport.h"
#include "quarn/objects/visitor.h"
#include "quarn/render/renderpass.h"

namespace quarn::core {
class Stat;
}
namespace quarn::objects {
class Camera;
class Light;
class Node;
class Visual;
} // namespace quarn::objects
namespace quarn::scene {
class VisibilitySet;
}

namespace quarn::render {

// Draws a scene graph from a camera: culling collects the enabled lights,
// the cameras and the visible nodes, then every pass draws in list order.
// render alone draws the last culling result again, from another camera.
class Renderer : public quarn::objects::Visitor
{
public:
    using LightList = std::vector<quarn::objects::Light*>;
    using CameraList = std::vector<quarn::objects::Camera*>;
    using PassList = std::vector<RenderPassRefPtr>;

    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer() override;

    // ---- the visitor's operations ----
    // Empties the lists; a renderer without passes gets the default pass.
    void begin(quarn::objects::Node* root) override;
    void end() override {}
    void visitNode(quarn::objects::Node* node, int code) override;
    void visitLight(quarn::objects::Light* light, int code) override;
    void visitCamera(quarn::objects::Camera* camera, int code) override;

    // ---- the renderer's own virtual operations ----
    virtual void render(quarn::objects::Camera* camera);
    // Null is ignored; a pass may be added twice.
    virtual void addPass(RenderPass* pass);
    // Removes every entry of the pass.
    virtual void removePass(RenderPass* pass);
    virtual void dump(std::ostream& out) const;

    // Culls the scene from the camera and draws it; the display's viewport
    // is the same afterwards, also after an exception.
    void renderScene(quarn::objects::Node* scene, quarn::objects::Camera* camera);
    void removeAllPasses();

    // Loads the lights into the display's light units, switching off the
    // units the previous call used beyond them.
    static void setupLights(const LightList& lights);
    // The units the last setupLights used, shared by every renderer.
    static std::uint32_t lightUnitsInUse();

    bool isStatisticsEnabled() const { return m_statisticsEnabled; }
    void setStatisticsEnabled(bool enabled);
    const quarn::graphics::Viewport& getViewport() const { return m_viewport; }
    void setViewport(const quarn::graphics::Viewport& viewport) { m_viewport = viewport; }

    const PassList& getPasses() const { return m_passes; }
    const LightList& getLights() const { return m_lights; }
    const CameraList& getCameras() const { return m_cameras; }
    quarn::scene::VisibilitySet& visibilitySet() const { return *m_visibilitySet; }

protected:
    void updateStatistics();

private:
    LightList m_lights;
    CameraList m_cameras;
    PassList m_passes;
    quarn::core::Stat* m_visibleNodesStat = nullptr;
    quarn::core::Stat* m_trianglesStat = nullptr;
    quarn::core::Stat* m_verticesStat = nullptr;
    bool m_statisticsEnabled = false;
    quarn::graphics::Viewport m_viewport;
    std::unique_ptr<quarn::scene::VisibilitySet> m_visibilitySet;
};

using RendererRefPtr = quarn::core::RefPtr<Renderer>;

// The triangles a visual draws: the primitives of each sub-mesh's index
// range, or of its vertices without index buffer.
std::uint32_t countTriangles(const quarn::objects::Visual* visual);

} // namespace quarn::render
