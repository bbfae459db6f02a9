#pragma once

#include "quarn/graphics/shader.h"
#include "quarn/objects/box.h"
#include "quarn/objects/sphere.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/passes/defaultrenderpass.h"

namespace quarn::scene {
class VisibilitySet;
}

namespace quarn::render {

// Draws every node's bounds (and those of its ancestors, visual or not)
// with a box of the node's world bounding box and a sphere of its bounding
// sphere, both as wireframes without depth test.
void drawBoundingVolumes(quarn::objects::Camera& camera, const quarn::scene::VisibilitySet& visibilitySet,
                         RenderQueue& queue, quarn::objects::Box* box, quarn::objects::Sphere* sphere);

// Draws the bounding volumes of the culled nodes, a debugging aid. Each
// pass has its own callback for its compiled form.
class BoundingVolumePass : public passes::DefaultRenderPass
{
public:
    // Draws the bounds of the visibility set that a cull command left,
    // through the queue its pass has when the list runs.
    class Callback : public backend::RenderCallback
    {
    public:
        explicit Callback(RenderPass& pass) : m_pass(pass) {}
        void set(quarn::objects::Camera* camera, quarn::objects::Box* box, quarn::objects::Sphere* sphere);
        void run(const backend::Command& command) override;

    private:
        RenderPass& m_pass;
        quarn::objects::CameraRefPtr m_camera;
        quarn::core::RefPtr<quarn::objects::Box> m_box;
        quarn::core::RefPtr<quarn::objects::Sphere> m_sphere;
    };

    BoundingVolumePass();
    ~BoundingVolumePass() override;

    void compile(backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    bool getDrawAABBs() const { return m_drawAABBs; }
    void setDrawAABBs(bool draw) { m_drawAABBs = draw; }
    bool getDrawSpheres() const { return m_drawSpheres; }
    void setDrawSpheres(bool draw) { m_drawSpheres = draw; }
    quarn::objects::Box* getBox() const { return m_box.get(); }
    quarn::objects::Sphere* getSphere() const { return m_sphere.get(); }

private:
    quarn::core::RefPtr<quarn::objects::Box> m_box;
    quarn::core::RefPtr<quarn::objects::Sphere> m_sphere;
    bool m_drawAABBs = false;
    bool m_drawSpheres = true;
    Callback m_callback;
};

} // namespace quarn::render
