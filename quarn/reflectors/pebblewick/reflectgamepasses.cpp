/*
 * Registers the game's render passes and the stage baker, then installs the finder through which
 * passes reach the current level. Each pass can be created with no arguments, so a pass can be set
 * up by name and configured afterwards. None of the registered types is returned.
 */
#include "apps/pebblewick/game/stagebaker.h"
#include "apps/pebblewick/level/levelpassworld.h"
#include "apps/pebblewick/renderer/entityrenderpass.h"
#include "apps/pebblewick/renderer/mirvwatchrenderpass.h"
#include "apps/pebblewick/renderer/skyrenderpass.h"
#include "apps/pebblewick/renderer/stonehighlightrenderpass.h"
#include "apps/pebblewick/renderer/worldmodelrenderpass.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"

namespace quarn::pebblewickreflectors {

void reflectGamePasses()
{
    using namespace quarn::pebblewick::renderer;
    using quarn::reflect::Reflector;
    // The second constructor lets the pass be created with an identifier straight away; its
    // argument is exposed under the name parameter1.
    Reflector<EntityRenderPass>("quarn::pebblewick::renderer::EntityRenderPass")
        .base<quarn::render::RenderPass>()
        .constructor<>()
        .constructor<quarn::core::Identifier>({"parameter1"})
        .refPtr();
    Reflector<MirvWatchRenderPass>("quarn::pebblewick::renderer::MirvWatchRenderPass")
        .base<quarn::render::SeparateRenderPass>()
        .constructor<>()
        .refPtr();
    Reflector<SkyRenderPass>("quarn::pebblewick::renderer::SkyRenderPass")
        .base<quarn::render::SeparateRenderPass>()
        .constructor<>()
        .refPtr();
    // This pass and the world model pass expose their camera as a writable property, as their only
    // constructor takes no arguments.
    Reflector<StoneHighlightRenderPass>("quarn::pebblewick::renderer::StoneHighlightRenderPass")
        .base<quarn::render::RenderPass>()
        .constructor<>()
        .property("camera", &StoneHighlightRenderPass::getCamera, &StoneHighlightRenderPass::setCamera)
        .refPtr();
    Reflector<WorldModelRenderPass>("quarn::pebblewick::renderer::WorldModelRenderPass")
        .base<quarn::render::RenderPass>()
        .constructor<>()
        .property("camera", &WorldModelRenderPass::getCamera, &WorldModelRenderPass::setCamera)
        .refPtr();
    // Only the name is registered: without a constructor, base or members, reflection can identify
    // the baker but not create it or call into it.
    Reflector<quarn::pebblewick::kernel::StageBaker>("quarn::pebblewick::kernel::StageBaker");

    // The passes reach the level being played through this finder.
    quarn::pebblewick::LevelPassWorld::install();
}

} // namespace quarn::pebblewickreflectors
