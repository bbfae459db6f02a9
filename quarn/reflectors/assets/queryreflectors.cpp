#include "quarn/assets/assetquery.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/assets/assetsreflectors.h"

namespace quarn::assetsreflectors {

using quarn::assets::AssetQuery;
using quarn::assets::FilesizeAssetQuery;
using quarn::assets::MatchAllAssetQuery;
using quarn::assets::WildcardNameAssetQuery;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAssetQuery()
{
    return Reflector<AssetQuery>("quarn::assets::AssetQuery").method("match", &AssetQuery::match).type();
}

quarn::reflect::Type* reflectMatchAllAssetQuery()
{
    return Reflector<MatchAllAssetQuery>("quarn::assets::MatchAllAssetQuery")
        .base<AssetQuery>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectFilesizeAssetQuery()
{
    return Reflector<FilesizeAssetQuery>("quarn::assets::FilesizeAssetQuery")
        .base<AssetQuery>()
        .constructor<>()
        .property("minimumFilesize", &FilesizeAssetQuery::getMinimumFilesize,
                  &FilesizeAssetQuery::setMinimumFilesize)
        .property("maximumFilesize", &FilesizeAssetQuery::getMaximumFilesize,
                  &FilesizeAssetQuery::setMaximumFilesize)
        .type();
}

quarn::reflect::Type* reflectWildcardNameAssetQuery()
{
    return Reflector<WildcardNameAssetQuery>("quarn::assets::WildcardNameAssetQuery")
        .base<AssetQuery>()
        .constructor<>()
        .constructor<std::string>({"parameter1"})
        .property("mask", &WildcardNameAssetQuery::getMask, &WildcardNameAssetQuery::setMask)
        .type();
}

} // namespace quarn::assetsreflectors
