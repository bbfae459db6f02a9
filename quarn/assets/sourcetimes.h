#pragma once

namespace quarn::assets {

class AssetDescription;

// Whether something made from the source (a converted asset, a cache) is
// out of date: the source was written later than the target, or in the same
// instant, as nothing then says which came first. Plain files are compared
// by their own nanosecond times, since the descriptions keep whole seconds;
// a source inside an archive only by its description, where a tie counts as
// up to date.
bool isSourceNewer(const AssetDescription& source, const AssetDescription& target);

} // namespace quarn::assets
