#pragma once

#include <string>

#include "quarn/core/refptr.h"
#include "quarn/graphics/color.h"
#include "quarn/logic/nodecontroller.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/grid.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class Scenario;
namespace settings {
class ControlledStage;
}

// The director's 2-D overlay in the scene of the level's scenario render
// pass: two cinema bars, a full-screen fade quad, a full-screen image and a
// square overlay picture, seen by the orthographic "ScenarioCam" whose size
// is the display's in pixels (origin at the screen centre).
//
// It is also the gate of a cutscene: once the bars are fully in, the
// director's script clock starts and its queue is polled; once they are out
// again, the cutscene is cleaned up.
class BarController : public quarn::logic::NodeController
{
public:
    // Hooks the overlay into the scenario pass of the stage (a level), or into
    // a root and camera of its own when the stage has no such pass.
    explicit BarController(Scenario* scenario = nullptr, settings::ControlledStage* level = nullptr);
    BarController(const BarController& other);
    ~BarController() override;

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new BarController(*this); }

    // The colour of both bars, its red, green and blue drawn five times as
    // bright; the fade quad takes the colour too.
    void setColor(const quarn::graphics::Color& color);
    const quarn::graphics::Color& getColor() const { return m_color; }
    // Opacity of the full-screen fade quad: 1 covers the picture, 0 clears it.
    void setFadeAlpha(float alpha);
    float getFadeAlpha() const { return m_fadeAlpha; }
    // A texture over the picture (between the bars), or none for an empty key.
    void showFullscreenImage(const std::string& key);
    // A square picture of the display's height, or none for an empty key.
    void showQuadOverlay(const std::string& key);

    // The height of both bars; setting it sets both at once.
    float getBarHeight() const;
    void setBarHeight(float height);
    // The height of bars fully in: a fifth of the display height.
    float getShownHeight() const { return m_fullHeight; }
    void setShownHeight(float height) { m_fullHeight = height; }
    float getMinimumHeight() const { return m_minimumHeight; }
    // Shown bars slide in, others slide out, at the bar speed.
    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }

    quarn::objects::Node* getRoot() const { return m_root; }
    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    quarn::objects::Node* getTopBar() const { return m_topBar.get(); }
    quarn::objects::Node* getBottomBar() const { return m_bottomBar.get(); }
    quarn::objects::Node* getFadeNode() const { return m_fadeNode.get(); }
    quarn::objects::Node* getImageNode() const { return m_imageNode.get(); }
    quarn::objects::Node* getQuadNode() const { return m_quadNode.get(); }

private:
    void build(settings::ControlledStage* level);
    void barsIn();
    void barsOut();
    static void showPicture(quarn::objects::Node* node, quarn::objects::Grid* grid, const std::string& key);

    Scenario* m_scenario;
    quarn::objects::Node* m_root = nullptr;
    quarn::objects::NodeRefPtr m_topBar;
    quarn::core::RefPtr<quarn::objects::Grid> m_topGrid;
    quarn::objects::NodeRefPtr m_bottomBar;
    quarn::core::RefPtr<quarn::objects::Grid> m_bottomGrid;
    quarn::objects::NodeRefPtr m_fadeNode;
    quarn::core::RefPtr<quarn::objects::Grid> m_fadeGrid;
    quarn::objects::CameraRefPtr m_camera;
    quarn::objects::NodeRefPtr m_imageNode;
    quarn::core::RefPtr<quarn::objects::Grid> m_imageGrid;
    quarn::objects::NodeRefPtr m_quadNode;
    quarn::core::RefPtr<quarn::objects::Grid> m_quadGrid;
    bool m_shown = false;
    float m_fullHeight = 3.4028235e38f;
    float m_minimumHeight = 0.01f;
    float m_speed = 100.0f;
    quarn::graphics::Color m_color{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fadeAlpha = 0.0f;
    // The root made here when the stage had no scenario pass to lend one.
    quarn::objects::NodeRefPtr m_ownRoot;
};

using BarControllerRefPtr = quarn::core::RefPtr<BarController>;

} // namespace quarn::pebblewick
