/*
 * Registers the four Cal3D builders with the asset manager, which keeps them in its list until
 * deleteAssetBuilders() is called, as AssetsComponent does at shutdown.
 */
#include "apps/pebblewick/kernel/cal3dbuilders.h"

#include "quarn/assets/assetmanager.h"
#include "quarn/modules/cal3d/cal3dassetbuilder.h"

namespace quarn::pebblewick::kernel {

void addCal3DBuilders(quarn::assets::AssetManager& manager)
{
    manager.addAssetBuilder(new quarn::cal3d::Cal3DAnimationAssetBuilder());
    manager.addAssetBuilder(new quarn::cal3d::Cal3DMaterialAssetBuilder());
    manager.addAssetBuilder(new quarn::cal3d::Cal3DMeshAssetBuilder());
    manager.addAssetBuilder(new quarn::cal3d::Cal3DSkeletonAssetBuilder());
}

} // namespace quarn::pebblewick::kernel
