#pragma once

#include "apps/pebblewick/model/crystal.h"
#include "quarn/core/controller.h"
#include "quarn/graphics/shader.h"

namespace quarn::pebblewick {

class CuttingVolumePositionController;

// The short glow on the fresh cut faces of one new piece: it follows the
// piece, fades out over its lifetime and removes itself, or goes earlier
// with its piece.
class CuttingVolume : public Entity
{
public:
    static constexpr quarn::core::Identifier IDENTIFIER{"cuttingvol"};
    static constexpr double LIFETIME = 2.0;
    static constexpr const char* TEXTURE = "textures.cuttingVolume";

    CuttingVolume();
    // Shares the piece, the shader and the controller.
    CuttingVolume(const CuttingVolume& other);
    ~CuttingVolume() override;

    quarn::core::Identifier identifier() const override { return IDENTIFIER; }
    Entity* clone() const override { return new CuttingVolume(*this); }
    void addToWorld(LevelServices* stage) override;
    void removeFromWorld(LevelServices* stage) override;
    // A fixed-function glow: the cut texture blended by a constant alpha,
    // no depth writes, no lighting.
    void applyMaterial(renderer::LevelRenderPass* pass) override;
    // Fades, and leaves when its piece has left or its time is up.
    void update(double time, double step) override;

    // The opacity at a lifetime left: 1 - cos(min(lifetime / 2, 1) * pi / 2).
    static float opacityAt(double lifetime);

    Crystal* getCrystal() const { return m_crystal.get(); }
    void setCrystal(Crystal* crystal) { m_crystal = crystal; }
    quarn::graphics::Shader* getShader() const { return m_shader.get(); }
    CuttingVolumePositionController* getPositionController() const { return m_positionController.get(); }
    double getLifetime() const { return m_lifetime; }
    void setLifetime(double seconds) { m_lifetime = seconds; }

private:
    CrystalRefPtr m_crystal;
    quarn::core::RefPtr<quarn::graphics::Shader> m_shader;
    quarn::core::RefPtr<CuttingVolumePositionController> m_positionController;
    double m_lifetime = LIFETIME;
};

// Keeps a cutting volume's node on the piece it is attached to: the piece's
// world transform becomes the volume node's local one.
class CuttingVolumePositionController : public quarn::core::Controller
{
public:
    explicit CuttingVolumePositionController(CuttingVolume* volume) : m_volume(volume) {}
    ~CuttingVolumePositionController() override { m_volume = nullptr; }

    void evaluate(double time, double deltaTime) override;
    Controller* clone() const override { return new CuttingVolumePositionController(m_volume.get()); }
    CuttingVolume* getVolume() const { return m_volume.get(); }

private:
    quarn::core::RefPtr<CuttingVolume> m_volume;
};

using CuttingVolumeRefPtr = quarn::core::RefPtr<CuttingVolume>;

} // namespace quarn::pebblewick
