/*
 * Turns elapsed time into a tile number and that into a texture matrix. The controller's
 * evaluate() calls advance() on its active animations only, so an inactive one keeps its clock
 * where it stood.
 */
#include "quarn/animate/tilesheetanimation.h"

#include <cmath>

#include "quarn/graphics/texturestate.h"

namespace quarn::animate {

void TileSheetAnimation::setWeight(float weight)
{
    // A weight of exactly 0.5 counts as inactive.
    m_active = weight > 0.5f;
    Animation::setWeight(m_active ? 1.0f : 0.0f);
}

float TileSheetAnimation::getDuration() const { return static_cast<float>(m_lastTile - m_firstTile) / m_speed; }

quarn::math::Matrix TileSheetAnimation::advance(double deltaTime, int tilesX, int tilesY)
{
    m_time += m_speed * deltaTime;
    // An empty range or sheet has no tile to step through: the first tile,
    // or nothing, shows.
    const int range = m_lastTile - m_firstTile;
    // With tiles 4 to 8 and a clock of 5.7, trunc gives 5, 5 % 4 is 1 and tile 5 shows; tile 8 is
    // not reached.
    const int tile = range > 0 ? m_firstTile + static_cast<int>(std::trunc(m_time)) % range : m_firstTile;
    if (tilesX <= 0 || tilesY <= 0)
        return quarn::math::Matrix::scaleMatrix(0.0f, 0.0f, 1.0f);
    const int column = tile % tilesX;
    const int row = tile / tilesX;
    // The translation counts whole tiles: on a 4 by 2 sheet tile 5 gives column 1, row 1.
    return quarn::math::Matrix::scaleMatrix(1.0f / tilesX, 1.0f / tilesY, 1.0f) *
           quarn::math::Matrix::translationMatrix(static_cast<float>(column), static_cast<float>(row), 0.0f);
}

void TileSheetAnimationController::evaluate(double, double deltaTime)
{
    quarn::graphics::Shader* shader = getControlled();
    if (!shader || !shader->getTextureState())
        return;
    // Active animations share one target, so the last one's matrix stays, though the earlier
    // clocks advance too.
    for (std::size_t i = 0; i < m_animations.size(); ++i) {
        TileSheetAnimation* animation = animationAt(i);
        if (!animation->isActive())
            continue;
        const quarn::math::Matrix matrix = animation->advance(deltaTime, m_tilesX, m_tilesY);
        if (m_textureMatrixUniform) {
            m_textureMatrixUniform->set(matrix);
            m_textureMatrixUniform->setChanged(true);
        } else
            shader->getTextureState()->setMatrix(0, matrix);
    }
}

} // namespace quarn::animate
