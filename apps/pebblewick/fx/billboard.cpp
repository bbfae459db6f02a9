/*
 * Builds camera-facing quads whose texture steps through the tiles of a sheet. createBillboard
 * makes an empty node and a tile controller and passes both to initBillboard, which adds the grid
 * and the turning controller and then calls setupBillboardMaterial. That last step fills a new
 * shader, ties the tile controller to it, applies it to the node and hangs the node into the
 * current level's particle scene. The node must carry its visual and a material before the
 * material step runs.
 */
#include "apps/pebblewick/fx/billboard.h"

#include "apps/pebblewick/fx/billboardcontroller.h"
#include "apps/pebblewick/materials/applymaterial.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/animate/tilesheetanimation.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/grid.h"

namespace quarn::pebblewick {

namespace {

// Null when there is no stage control or no current stage. BillboardController accepts that: its
// evaluate returns early and the node keeps its rotation.
quarn::objects::Camera* currentCamera()
{
    settings::StageControl* control = settings::StageControl::instance();
    settings::ControlledStage* stage = control ? control->getCurrentStage() : nullptr;
    return stage ? stage->getCamera() : nullptr;
}

} // namespace

quarn::objects::NodeRefPtr createBillboard(const std::string& textureKey, float width, float height, int rows,
                                           float framesPerSecond)
{
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    // The 1 by 1 layout is only a start value, since setupBillboardMaterial sets the real columns
    // and rows. The local reference keeps the controller alive while the calls below use it.
    quarn::core::RefPtr<quarn::animate::TileSheetAnimationController> controller(
        new quarn::animate::TileSheetAnimationController(1, 1));
    initBillboard(*node, *controller, textureKey, width, height, rows, framesPerSecond);
    return node;
}

void initBillboard(quarn::objects::Node& node, quarn::animate::TileSheetAnimationController& controller,
                   const std::string& textureKey, float width, float height, int rows, float framesPerSecond)
{
    quarn::core::RefPtr<quarn::objects::Grid> grid(new quarn::objects::Grid(width, height, 2, 2));
    // A placeholder: the material application replaces only materials
    // that are present.
    grid->setMaterial(new quarn::graphics::Shader());
    // The camera is looked up once, here. A billboard made before a stage is current never turns,
    // and a later change of stage does not reach this controller.
    node.addController(new BillboardController(currentCamera(), BillboardController::MODE_SCREEN));
    node.setVisual(grid.get());
    setupBillboardMaterial(textureKey, node, controller, 2, rows, framesPerSecond);
}

void setupBillboardMaterial(const std::string& textureKey, quarn::objects::Node& node,
                            quarn::animate::TileSheetAnimationController& controller, int columns, int rows,
                            float framesPerSecond)
{
    controller.setColumns(columns);
    controller.setRows(rows);

    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    if (quarn::graphics::Texture* texture =
            quarn::assets::ResourceManager::instance().getResourceAs<quarn::graphics::Texture>(textureKey))
        textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    else
        QUARN_LOG(LOG_ERROR) << "Texture with Key '" << textureKey << "' cant found." << std::endl;

    // The second argument is the tile count: a sheet of 2 columns and 4 rows gives 8.
    auto* animation = new quarn::animate::TileSheetAnimation(0, columns * rows, framesPerSecond);
    animation->setName("test");
    animation->setWeight(0.0f);
    animation->setWeight(1.0f);
    controller.addAnimation(animation);
    shader->addController(&controller);

    shader->getOrCreateLightState()->setEnabled(false);
    quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    // The texture's alpha weighs the quad against what is already drawn: at alpha 0.25 a quarter
    // of the quad's colour is added to three quarters of the background.
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    blend->setEnabled(true);
    quarn::graphics::DepthBufferState* depth = shader->getOrCreateDepthBufferState();
    // Depth testing stays on, so nearer geometry still hides the quad, but its transparent parts
    // leave no depth that would block things drawn later behind it.
    depth->setWritable(false);
    depth->setEnabled(true);
    shader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);

    materials::applyMaterial(*shader, node);
    // Without a current level or a particle scene the node stays unattached, and the caller has to
    // place it.
    if (LevelServices* level = LevelServices::current())
        if (quarn::objects::Node* particles = level->getParticleScene())
            particles->addChild(&node);
}

} // namespace quarn::pebblewick
