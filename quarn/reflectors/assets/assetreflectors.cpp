#include "quarn/assets/asset.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/assetsreflectors.h"

namespace quarn::assetsreflectors {

using quarn::assets::Asset;
using quarn::assets::AssetDescription;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAsset()
{
    return Reflector<Asset>("quarn::assets::Asset")
        .method("close", &Asset::close)
        .property("description", static_cast<const AssetDescription& (Asset::*)() const>(&Asset::getDescription))
        .type();
}

quarn::reflect::Type* reflectAssetDescription()
{
    return Reflector<AssetDescription>("quarn::assets::AssetDescription")
        .constructor<>()
        .property("name", &AssetDescription::getName, &AssetDescription::setName)
        .property("path", &AssetDescription::getPath, &AssetDescription::setPath)
        .property("filesize", &AssetDescription::getFilesize, &AssetDescription::setFilesize)
        .property("revision", &AssetDescription::getRevision, &AssetDescription::setRevision)
        .property("resourceIdentifier", &AssetDescription::getResourceIdentifier,
                  &AssetDescription::setResourceIdentifier)
        .type();
}

namespace {

[[maybe_unused]] const bool registered = (reflectAsset(), reflectAssetDescription(), true);

} // namespace

} // namespace quarn::assetsreflectors
