/*
 * Recomputes a bubble's place on every update from its speaker's anchor. The wanted point is first
 * limited to the usable screen, then raised if it would run into the director's status bubble, and
 * only then written to the node. The tail, if there is one, is aimed last at the speaker's screen
 * position.
 */
#include "apps/pebblewick/scenario/bubblecontroller.h"

#include <algorithm>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/weenie.h"
#include "quarn/graphics/display.h"

namespace quarn::pebblewick {

namespace {

// The retro levels' frame: 100 lines of 1536.
constexpr float RETRO_MARGIN = 0.0651041716f;

} // namespace

BubbleController::BubbleController(Bubble* bubble) : m_bubble(bubble) {}

BubbleController::~BubbleController() = default;

void BubbleController::evaluate(double, double)
{
    ScenarioActor* actor = m_bubble ? m_bubble->getActor() : nullptr;
    if (!actor || !quarn::graphics::Display::displayCreated())
        return;
    ScenarioLevel* level = ScenarioLevel::current();
    Scenario* scenario = level ? level->getDirector() : nullptr;
    const bool playing = scenario && scenario->isPlaying();
    const bool retro = level && level->isDirectorRetroLevel();

    const quarn::graphics::Display& display = quarn::graphics::Display::instance();
    const float displayHeight = static_cast<float>(display.height());
    const float W = static_cast<float>(display.width()) / 2.0f;
    // W and H are half extents, as the origin is the screen centre. While a cutscene plays only
    // the middle 80 percent counts: on 1080 lines H falls from 540 to 432, the inner edge of the
    // bars.
    const float H = displayHeight * (playing ? 0.8f : 1.0f) / 2.0f;
    const float m = retro ? displayHeight * RETRO_MARGIN : 0.0f;
    const float w = m_bubble->getWidth() / 2.0f;
    const float h = m_bubble->getHeight() / 2.0f;
    const float a = m_bubble->getBannerOffsetX();
    const float b = m_bubble->getBannerOffsetY();

    const quarn::math::Vector anchor = actor->bubblePosition(m_bubble->getLocation(), m_bubble->getDistance());
    // Lower bounds first: a bubble wider than the screen keeps its right edge
    // on screen, as the upper bound is applied last.
    float x = std::min(std::max(anchor.x, a - W + m + w), W - w - m);
    float y = std::max(anchor.y, m - H + h);
    // During a cutscene the top limit counts only 0.8 of the half height, so a bubble may reach a
    // little into the upper bar. The banner's offset b is still kept free.
    const float hTop = playing ? 0.8f * h : h;
    y = std::min(y, H - hTop - b - m);

    Bubble* status = scenario ? scenario->getStatusBubble() : nullptr;
    // A status bubble skips this step, so it holds its place and the others give way.
    if (!m_bubble->isStatus() && status && status != m_bubble) {
        const quarn::math::Matrix& world = status->matrixAbsolute();
        const quarn::math::Vector centre = world.multiply44(quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f));
        const float ws = status->getWidth() / 2.0f;
        const float hs = status->getHeight() / 2.0f;
        const bool across = x - w <= centre.x + ws && centre.x - ws <= x + w;
        // u is how far the status bubble's top lies above this bubble's bottom. With the top at
        // -250 and the bottom at -340, u is 90, and the bubble rises by 90 plus the banner's
        // offset.
        const float u = (centre.y + hs) - (y - h);
        if (across && u > 0.0f)
            y = y + u + b;
    }
    m_bubble->setTranslationXYZ(x, y, m_bubble->getTranslation().z);

    if (quarn::objects::Node* tailNode = m_bubble->getTailNode())
        if (auto* tail = dynamic_cast<Weenie*>(tailNode->getVisual())) {
            const quarn::math::Vector screen = actor->screenPosition();
            // A speaker outside the screen is aimed at by the nearest point on its edge. The path
            // is rebuilt afterwards, since it depends on the new target.
            tail->setTarget(quarn::math::Vector(std::clamp(screen.x, -W, W), std::clamp(screen.y, -H, H), 0.0f, 1.0f));
            tail->rebuildPath();
        }
}

} // namespace quarn::pebblewick
