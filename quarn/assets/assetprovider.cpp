/*
 * Defaults for providers that create no assets, have nothing to validate, print just their name
 * and overlap only with themselves.
 */
#include "quarn/assets/assetprovider.h"

namespace quarn::assets {

AssetRefPtr AssetProvider::createAsset(const std::string& /*path*/) { return nullptr; }

void AssetProvider::checkYourself() {}

void AssetProvider::dump(std::ostream& out) const { out << name() << '\n' << std::flush; }

bool AssetProvider::contains(const AssetProvider& other) const { return &other == this; }

} // namespace quarn::assets
