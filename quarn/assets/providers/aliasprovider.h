#pragma once

#include <map>
#include <string>

#include "quarn/assets/assetprovider.h"

namespace quarn::assets::providers {

// Redirects names: a request for an alias is answered by opening its target
// through the asset manager. Aliases stand for a whole name, a directory part
// or (for names without a directory) an extension. It owns no assets.
class AliasProvider : public AssetProvider
{
public:
    using AliasMap = std::map<std::string, std::string>;

    // Redirections followed within one request before it is given up. The
    // manager asks every provider twice (exact case, then any case), so the
    // work of a chain that never ends doubles with each level.
    static constexpr int MAX_DEPTH = 8;

    // Replaces the target of an alias already present; refuses an alias whose
    // redirections would lead back to themselves.
    void addAlias(const std::string& alias, const std::string& target);
    void removeAlias(const std::string& alias);
    const AliasMap& getAliases() const { return m_aliases; }

    AssetRefPtr findAsset(const std::string& name, bool exactCase) override;
    std::streambuf* openAsset(Asset& asset, std::ios::openmode mode) override;
    void closeAsset(Asset& asset) override;
    bool checkIfModified(Asset&) override { return false; }
    std::string name() const override { return "AliasProvider"; }
    void query(const AssetQuery&, AssetDescriptionList&) override {}

private:
    enum Rule
    {
        RULE_NONE,
        RULE_NAME,
        RULE_DIRECTORY,
        RULE_EXTENSION
    };

    // The name a request is redirected to, the rule and the alias key used.
    Rule redirect(const std::string& name, std::string& target, std::string& key) const;
    bool leadsBack(const std::string& alias) const;

    AliasMap m_aliases;
};

using AliasProviderRefPtr = quarn::core::RefPtr<AliasProvider>;

} // namespace quarn::assets::providers
