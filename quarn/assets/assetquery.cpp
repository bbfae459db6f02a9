/*
 * Predicates that test a description by its size, name or path, without touching the asset's data.
 */
#include "quarn/assets/assetquery.h"

#include "quarn/io/textutil.h"

namespace quarn::assets {

bool MatchAllAssetQuery::match(const AssetDescription& /*description*/) const { return true; }

bool FilesizeAssetQuery::match(const AssetDescription& description) const
{
    // A minimum above the maximum matches nothing.
    return m_minimumFilesize <= description.getFilesize() && description.getFilesize() <= m_maximumFilesize;
}

bool WildcardNameAssetQuery::match(const AssetDescription& description) const
{
    return quarn::io::matchesWildcard(description.getName(), getMask());
}

bool WildcardPathAssetQuery::match(const AssetDescription& description) const
{
    const std::string& path = description.getPath();
    // The second test lets directories precede the mask: "a/b.tga" also finds "x/a/b.tga".
    return quarn::io::matchesWildcard(path, getMask()) || quarn::io::matchesWildcard(path, "*/" + getMask());
}

} // namespace quarn::assets
