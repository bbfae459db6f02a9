/*
 * Draws a line through the screen's centre from a projected world point to its mirror image. The
 * quads are created once under the component's node; while the player aims, update() projects the
 * watched point to pixels and hands it to layout(), which places, turns and scales them. layout()
 * itself needs no camera or player, only a point and a display size.
 */
#include "apps/pebblewick/pellix/splitmarker.h"

#include "apps/pebblewick/pellix/hud.h"
#include "apps/pebblewick/pellix/hudquad.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/math/frustum.h"
#include "quarn/math/matrix.h"
#include "quarn/objects/camera.h"

namespace quarn::pebblewick::pellix {

using quarn::math::Vector;

SplitMarker::SplitMarker(Hud* hud) : HudComponent(hud) { build(); }

SplitMarker::~SplitMarker() = default;

void SplitMarker::build()
{
    m_line = createHudQuad("materials.cutline");
    m_arrow = createHudQuad("materials.cutHUDArrow");
    m_arrowEnd = createHudQuad("materials.cutHudArrowEnd");
    m_crosshair = createHudQuad("materials.cutHUD");
    for (quarn::objects::Node* node : {m_line.get(), m_arrow.get(), m_arrowEnd.get(), m_crosshair.get()})
        m_node->addChild(node);
}

// Prefers the player's own camera and falls back to the level's camera node; null when neither
// yields one, and update() then lays nothing out.
quarn::objects::Camera* SplitMarker::camera() const
{
    Actor* player = m_hud ? m_hud->getPlayer() : nullptr;
    if (auto* pellix = dynamic_cast<Pellix*>(player))
        if (quarn::objects::Camera* camera = pellix->getCamera())
            return camera;
    LevelServices* level = LevelServices::current();
    return level ? dynamic_cast<quarn::objects::Camera*>(level->getCameraNode()) : nullptr;
}

void SplitMarker::update(double, double)
{
    Actor* player = m_hud ? m_hud->getPlayer() : nullptr;
    // A null current state is ruled out first, as it would otherwise compare equal to a null aim
    // state.
    if (!m_visible || !player || !m_lineStart || !player->getCurrentState() ||
        player->getCurrentState() != player->getState(Pellix::STATE_AIM))
        return;
    quarn::objects::Camera* lens = camera();
    if (!lens)
        return;
    const Hud::DisplaySize size = Hud::displaySize();
    const float width = float(size.width), height = float(size.height);
    lens->getFrustum();
    const Vector projected = quarn::math::Frustum::screenProjection(*m_lineStart, quarn::math::Matrix::IDENTITY,
                                                                     lens->viewMatrix(), lens->projectionMatrix());
    layout(Vector(width * projected.x, height * projected.y, 0.0f), width, height);
}

void SplitMarker::layout(const Vector& screenPoint, float width, float height)
{
    const Vector centre(width / 2.0f, height / 2.0f, 0.0f);
    const Vector start(screenPoint.x, screenPoint.y, 0.0f);
    const Vector toStart = start - centre;
    // With the centre at (640, 360) and the start at (840, 260), toStart is (200, -100) and the
    // mirror image (440, 460).
    const Vector mirrored = centre - toStart;

    m_crosshair->setTranslation(centre);
    m_crosshair->hide(false, true);
    // toStart is half the line, so a drawn line is longer than 4 pixels, and a zero vector never
    // reaches angle() below.
    if (toStart.length() <= MINIMUM_LENGTH) {
        m_node->hide(true, true);
        return;
    }

    // The angle to the x axis is the same above and below it, so the sign of y picks the turn:
    // (100, 100) gives minus 45 degrees, (100, -100) plus 45.
    float angle = toStart.angle(Vector(1.0f, 0.0f, 0.0f));
    if (toStart.y > 0.0f)
        angle = -angle;
    const Vector zAxis(0.0f, 0.0f, 1.0f);
    m_arrow->setRotationAxisAngle(zAxis, angle);
    m_arrowEnd->setRotationAxisAngle(zAxis, angle);

    const float length = (start - mirrored).length();
    float lineHeight = UNTEXTURED_LINE_HEIGHT;
    quarn::objects::Visual* visual = m_line->getVisual();
    quarn::graphics::Material* material = visual ? visual->getMaterial() : nullptr;
    if (quarn::graphics::Texture* texture = hudTexture(material)) {
        // The texture repeats once every texture width, centred on the line.
        const float repeats = length / float(texture->getWidth());
        quarn::math::Matrix matrix = quarn::math::Matrix::scaleMatrix(repeats, 1.0f, 1.0f);
        // A 400 pixel line with a 64 pixel wide texture gives 6.25 repeats and a shift of -3.125,
        // which maps coordinate 0.5 to 0.
        matrix(0, 3) = -0.5f * repeats;
        material->shader()->getTextureState()->setMatrix(0, matrix);
        lineHeight = float(texture->getHeight());
    }
    m_line->setTranslation(centre);
    m_line->setRotationAxisAngle(zAxis, angle);
    m_line->setScaleXYZ(length, lineHeight, 1.0f);
    m_arrow->setTranslation(start);
    m_arrowEnd->setTranslation(mirrored);
    m_node->hide(false, true);
}

} // namespace quarn::pebblewick::pellix
