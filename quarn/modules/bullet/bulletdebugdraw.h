#pragma once

#include <LinearMath/btIDebugDraw.h>

#include "quarn/visuals/immediatemodevisual.h"

namespace quarn::bullet {

class BulletSpace;

// Receives the lines of Bullet's debug drawing and collects them in one line
// batch of an immediate-mode visual, drawn unlit and over everything.
class BulletDebugDraw : public btIDebugDraw
{
public:
    // Wireframe together with the normals of mesh triangles.
    static constexpr int DEFAULT_MODE = DBG_DrawWireframe | DBG_DrawNormals;

    BulletDebugDraw();
    ~BulletDebugDraw() override;

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                  const btVector3& toColor) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* warning) override;
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { m_debugMode = mode; }
    int getDebugMode() const override { return m_debugMode; }

    // Lets the world of the space draw itself into the visual, then every
    // batch shows the lines of this draw and collects anew. A space without
    // a world draws nothing.
    void drawWorld(BulletSpace& space);

    quarn::visuals::ImmediateModeVisual* lines() const { return m_lines.get(); }

private:
    quarn::visuals::ImmediateModeVisualRefPtr m_lines;
    int m_debugMode = DEFAULT_MODE;
};

} // namespace quarn::bullet
