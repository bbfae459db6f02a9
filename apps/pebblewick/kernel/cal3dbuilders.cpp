#include "apps/pebblewick/kernel/cal3dbuilders.h"

#include "quarn/assets/assetmanager.h"

namespace quarn::pebblewick::kernel {

void addCal3DBuilders(quarn::assets::AssetManager&)
{
    // With quarn/modules/cal3d's builders, in this order:
    //   manager.addAssetBuilder(new quarn::cal3d::Cal3DAnimationAssetBuilder());
    //   manager.addAssetBuilder(new quarn::cal3d::Cal3DMaterialAssetBuilder());
    //   manager.addAssetBuilder(new quarn::cal3d::Cal3DMeshAssetBuilder());
    //   manager.addAssetBuilder(new quarn::cal3d::Cal3DSkeletonAssetBuilder());
}

} // namespace quarn::pebblewick::kernel
