#pragma once

#include "quarn/animate/animation.h"
#include "quarn/animate/animationcontroller.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/uniforms.h"
#include "quarn/math/matrix.h"

namespace quarn::animate {

// A range of tiles of a tile sheet played at a speed in tiles per second;
// the clock lives in the animation, so every controller holding it advances
// it. Active or not: the weight is 0 or 1.
class TileSheetAnimation : public Animation
{
public:
    TileSheetAnimation(int firstTile, int lastTile, float speed)
        : m_speed(speed), m_firstTile(firstTile), m_lastTile(lastTile)
    {
        setWeight(1.0f);
    }

    void setWeight(float weight) override;
    float getDuration() const override;

    bool isActive() const { return m_active; }
    double getTime() const { return m_time; }
    // Advances the clock and answers the matrix that maps texture
    // coordinates onto the current tile of a tilesX by tilesY sheet.
    quarn::math::Matrix advance(double deltaTime, int tilesX, int tilesY);

private:
    bool m_active = true;
    float m_speed;
    int m_firstTile;
    int m_lastTile; // one past the last tile played
    double m_time = 0;
};

using TileSheetAnimationRefPtr = quarn::core::RefPtr<TileSheetAnimation>;

// Writes the tile matrix into the program's "textureMatrix" uniform when one
// is set, else into the texture matrix of unit 0.
class TileSheetAnimationController : public AnimationController<TileSheetAnimation, quarn::graphics::Shader>
{
public:
    TileSheetAnimationController(int tilesX, int tilesY) : m_tilesX(tilesX), m_tilesY(tilesY) {}
    TileSheetAnimationController(const TileSheetAnimationController& other) = default;

    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new TileSheetAnimationController(*this); }

    void setTextureMatrixUniform(quarn::graphics::uniforms::MatrixUniform* uniform) { m_textureMatrixUniform = uniform; }

    // The sheet's layout may be known only after the controller was made
    // (a billboard learns its rows from its caller).
    int getColumns() const { return m_tilesX; }
    void setColumns(int columns) { m_tilesX = columns; }
    int getRows() const { return m_tilesY; }
    void setRows(int rows) { m_tilesY = rows; }

private:
    quarn::graphics::uniforms::MatrixUniform* m_textureMatrixUniform = nullptr;
    int m_tilesX;
    int m_tilesY;
};

} // namespace quarn::animate
