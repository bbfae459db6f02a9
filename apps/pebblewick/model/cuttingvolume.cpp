/*
 * Shows a fading glow over a crystal piece. Entering the world builds a shader, hangs the glow's
 * node in the particle scene and puts a controller on the piece's node. From then on the
 * controller copies the piece's transform to the glow, while update writes the opacity into the
 * shader and counts the lifetime down. Leaving the world undoes these links, which is needed
 * because volume and controller hold each other.
 */
#include "apps/pebblewick/model/cuttingvolume.h"

#include <algorithm>
#include <cmath>

#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/materialstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

using quarn::graphics::AlphaBlendState;
using quarn::graphics::Color;

CuttingVolume::CuttingVolume() : Entity(AB_NEVER, RB_REMOVE, BO_NONE) { setUpdateBehaviour(UB_UPDATE); }

// The copy shares shader and controller only until it enters a world, where addToWorld gives it
// its own.
CuttingVolume::CuttingVolume(const CuttingVolume& other)
    : Entity(other),
      m_crystal(other.m_crystal),
      m_shader(other.m_shader),
      m_positionController(other.m_positionController),
      m_lifetime(other.m_lifetime)
{
}

CuttingVolume::~CuttingVolume()
{
    m_positionController = nullptr;
    m_shader = nullptr;
    m_crystal = nullptr;
}

void CuttingVolume::addToWorld(LevelServices* stage)
{
    applyMaterial(stage ? stage->getStageRenderPass() : nullptr);
    if (quarn::objects::Node* node = getNode()) {
        LevelServices* level = LevelServices::current();
        if (quarn::objects::Node* particles = level ? level->getParticleScene() : nullptr)
            particles->addChild(node);
    }
    m_positionController = new CuttingVolumePositionController(this);
    // The controller sits on the piece's node, not on the glow's, so getControllable in evaluate
    // yields the piece.
    if (m_crystal && m_crystal->getNode())
        m_crystal->getNode()->addController(m_positionController.get());
}

void CuttingVolume::removeFromWorld(LevelServices*)
{
    if (m_positionController) {
        if (quarn::core::Controllable* controlled = m_positionController->getControllable())
            controlled->removeController(m_positionController.get());
        // The controller holds this volume: dropping it here breaks the
        // ring, or neither would ever be freed.
        m_positionController = nullptr;
    }
    if (quarn::objects::Node* node = getNode())
        if (quarn::objects::Node* parent = node->getParent())
            parent->removeChild(node);
    m_shader = nullptr;
}

void CuttingVolume::applyMaterial(renderer::LevelRenderPass*)
{
    quarn::objects::Node* node = getNode();
    quarn::objects::Visual* visual = node ? node->getVisual() : nullptr;
    // Each volume needs its own shader, because update writes this volume's opacity into it; a
    // shared one would make glows fade together.
    m_shader = new quarn::graphics::Shader;
    if (quarn::graphics::TextureState* textures = m_shader->getOrCreateTextureState()) {
        textures->setTexture(0, quarn::graphics::TextureRefPtr(
                                    quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(
                                        TEXTURE)));
        textures->setEnabled(true);
    }
    if (AlphaBlendState* blend = m_shader->getOrCreateAlphaBlendState()) {
        blend->setBlendColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        // The result is alpha * texture + (1 - alpha) * background, with alpha from the blend
        // colour; its other parts do not enter, so update can leave them at zero.
        blend->setSourceFactor(AlphaBlendState::BLEND_CONSTANT_ALPHA);
        blend->setDestinationFactor(AlphaBlendState::BLEND_INV_CONSTANT_ALPHA);
        blend->setEnabled(true);
    }
    if (quarn::graphics::MaterialState* material = m_shader->getOrCreateMaterialState()) {
        const Color white(1.0f, 1.0f, 1.0f, 1.0f);
        material->setAmbient(white);
        material->setDiffuse(white);
        material->setEmission(white);
        material->setVertexColor(white);
    }
    if (quarn::graphics::DepthBufferState* depth = m_shader->getOrCreateDepthBufferState()) {
        depth->setEnabled(true);
        // The glow is still depth-tested, so nearer geometry hides it, but it hides nothing drawn
        // after it.
        depth->setWritable(false);
    }
    if (quarn::graphics::LightState* light = m_shader->getOrCreateLightState())
        light->setEnabled(false);
    if (visual)
        visual->setMaterial(m_shader.get());
}

float CuttingVolume::opacityAt(double lifetime)
{
    // Full opacity holds down to 2 seconds left, then it falls: 1 second gives 1 - cos(pi / 4),
    // about 0.29, and 0 gives 0.
    const float a = float(std::clamp(lifetime * 0.5, 0.0, 1.0));
    return 1.0f - std::cos(a * 1.5707964f);
}

void CuttingVolume::update(double, double step)
{
    // removeEntity may drop the last other reference; this one keeps the volume alive until update
    // returns.
    const CuttingVolumeRefPtr self(this);
    if (m_shader)
        if (AlphaBlendState* blend = m_shader->getAlphaBlendState())
            blend->setBlendColor(Color(0.0f, 0.0f, 0.0f, opacityAt(m_lifetime)));
    if (m_crystal && !m_crystal->getWorldModel() && getWorldModel()) {
        getWorldModel()->removeEntity(this);
        return;
    }
    m_lifetime -= step;
    // Strictly below zero: with steps of 0.5 the default 2 seconds reach 0 at the fourth update,
    // and the volume leaves at the fifth, when its opacity is 0.
    if (m_lifetime < 0.0 && getWorldModel())
        getWorldModel()->removeEntity(this);
}

void CuttingVolumePositionController::evaluate(double, double)
{
    auto* piece = dynamic_cast<quarn::objects::Node*>(getControllable());
    if (!piece || !m_volume || !m_volume->getWorldModel())
        return;
    quarn::objects::Node* node = m_volume->getNode();
    if (!node)
        return;
    // World values go into a local transform, which fits only while the node's parent adds no
    // transform of its own.
    const quarn::math::Vector at = piece->matrixAbsolute().translationVector();
    node->setTranslation(quarn::math::Vector(at.x, at.y, at.z, 1.0f));
    node->setRotation(piece->rotationAbsolute());
}

} // namespace quarn::pebblewick
