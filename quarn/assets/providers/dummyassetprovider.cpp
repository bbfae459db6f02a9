/*
 * Normalizes the requested name to native form and wraps its description in a new asset; the case
 * flag has no effect.
 */
#include "quarn/assets/providers/dummyassetprovider.h"

#include "quarn/io/filepath.h"

namespace quarn::assets::providers {

AssetRefPtr DummyAssetProvider::findAsset(const std::string& name, bool /*exactCase*/)
{
    AssetDescription* description = getDescription(quarn::io::FilePath::normalizeToNative(name));
    return AssetRefPtr(new Asset(this, description));
}

} // namespace quarn::assets::providers
