#pragma once

#include <ios>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "quarn/assets/asset.h"
#include "quarn/core/refptr.h"
#include "quarn/core/weakrefcounted.h"

namespace quarn::assets {

class AssetQuery;

using AssetDescriptionList = std::vector<const AssetDescription*>;

// A source of assets. Assets listen for the provider's last release, so a
// provider that goes away closes the assets it handed out.
class AssetProvider : public quarn::core::WeakRefCounted
{
public:
    // A new asset for the name, or null. With exactCase false a provider that
    // can compare names without regard to case does so.
    virtual AssetRefPtr findAsset(const std::string& name, bool exactCase) = 0;
    // The stream buffer that the asset holds until closeAsset disposes of it.
    virtual std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) = 0;
    virtual void closeAsset(Asset& asset) = 0;
    // A new asset on a file the provider creates for the path, or null.
    virtual AssetRefPtr createAsset(const std::string& path);
    // True when the data changed since the description was made.
    virtual bool checkIfModified(Asset& asset) = 0;
    // Validates the configuration, reporting problems.
    virtual void checkYourself();
    virtual std::string name() const = 0;
    virtual void dump(std::ostream& out) const;
    // True when adding other beside this provider would serve the same assets twice.
    virtual bool contains(const AssetProvider& other) const;
    // Appends the descriptions that satisfy the query.
    virtual void query(const AssetQuery& query, AssetDescriptionList& list) = 0;
};

using AssetProviderRefPtr = quarn::core::RefPtr<AssetProvider>;

} // namespace quarn::assets
