/*
 * Answers a request by rewriting its name through the alias map and opening the rewritten name
 * through the asset manager. findAsset gets the rule and the target from redirect, then makes a
 * nested manager request that may reach an alias provider again, so a chain is followed one level
 * per request. Two guards bound this: addAlias rejects aliases that leadsBack finds to loop, and a
 * depth counter shared by the alias providers stops deep nesting.
 */
#include "quarn/assets/providers/aliasprovider.h"

#include <set>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/io/filepath.h"

namespace quarn::assets::providers {

namespace {

// Requests in progress through alias providers (main thread only): a target
// is opened through the manager, which may ask an alias provider again.
int depth = 0;

// Counts one level for the lifetime of a scope, so the count is restored even when the nested open
// throws.
struct DepthGuard
{
    DepthGuard() { ++depth; }
    ~DepthGuard() { --depth; }
};

} // namespace

void AliasProvider::addAlias(const std::string& alias, const std::string& target)
{
    if (alias == target)
        QUARN_THROW(quarn::core::Exception, "Alias must differ from name!");
    if (alias.empty())
        QUARN_THROW(quarn::core::Exception, "Invalid alias!");
    // The alias is entered before the check because leadsBack reads the live map. On a refusal the
    // swap restores the old map, including an earlier target of the same alias.
    AliasMap previous = m_aliases;
    m_aliases[alias] = target;
    if (leadsBack(alias)) {
        m_aliases.swap(previous);
        QUARN_THROW(quarn::core::Exception, "Alias '" + alias + "' of '" + target + "' leads back to itself!");
    }
}

void AliasProvider::removeAlias(const std::string& alias) { m_aliases.erase(alias); }

// Tries the whole name first, then the directory or the extension. A name with a directory never
// reaches the extension rule. The outputs are set only when the result is not RULE_NONE.
AliasProvider::Rule AliasProvider::redirect(const std::string& name, std::string& target, std::string& key) const
{
    auto found = m_aliases.find(name);
    if (found != m_aliases.end()) {
        key = name;
        target = found->second;
        return RULE_NAME;
    }
    const std::string directory = quarn::io::FilePath::getParent(name);
    if (!directory.empty()) {
        found = m_aliases.find(directory);
        if (found == m_aliases.end())
            return RULE_NONE;
        key = directory;
        // With alias "old" of "new", "old/a.png" becomes "new/a.png".
        target = quarn::io::FilePath::join(found->second, quarn::io::FilePath::getFilename(name));
        return RULE_DIRECTORY;
    }
    const std::string extension = quarn::io::FilePath::getExtension(name);
    if (extension.empty())
        return RULE_NONE;
    found = m_aliases.find(extension);
    if (found == m_aliases.end())
        return RULE_NONE;
    key = extension;
    // With alias "jpg" of "png", "a.jpg" keeps "a." and becomes "a.png".
    target = name.substr(0, name.size() - extension.size()) + found->second;
    return RULE_EXTENSION;
}

// Follows the redirections of requests that use the alias as a whole name, as
// a directory and as an extension. A name seen twice is a cycle; a chain
// longer than every alias used in every role grows without end.
bool AliasProvider::leadsBack(const std::string& alias) const
{
    const std::string probes[] = {alias, alias + "/probe", "probe." + alias};
    const std::size_t limit = 3 * m_aliases.size() + 1;
    for (const std::string& probe : probes) {
        std::set<std::string> seen{probe};
        std::string name = probe;
        for (std::size_t step = 0;; ++step) {
            std::string target;
            std::string key;
            if (redirect(name, target, key) == RULE_NONE)
                break;
            // With the single alias "e" of "b.e", "probe.e" becomes "probe.b.e", then
            // "probe.b.b.e", and no name ever repeats. The limit is 3 * 1 + 1 = 4, so the fifth
            // redirection ends the walk.
            if (!seen.insert(target).second || step >= limit)
                return true;
            name = target;
        }
    }
    return false;
}

AssetRefPtr AliasProvider::findAsset(const std::string& name, bool /*exactCase*/)
{
    std::string target;
    std::string key;
    Rule rule = redirect(name, target, key);
    if (rule == RULE_NONE)
        return nullptr;
    // leadsBack sees this provider's map alone, so loops across several alias providers end here,
    // as do long chains without a loop.
    if (depth >= MAX_DEPTH) {
        QUARN_LOG(LOG_ERROR) << "Alias chain of '" << name << "' too deep, given up!" << std::endl;
        return nullptr;
    }
    // Copied before the nested request, so the log text below does not depend on the map staying
    // unchanged meanwhile.
    const std::string aliased = m_aliases.at(key);
    AssetRefPtr asset;
    {
        DepthGuard guard;
        asset = AssetManager::instanceMutable().openAsset(target, 0, AssetManager::OPENMODE_BINARY);
    }
    if (!asset)
        return nullptr;
    switch (rule) {
    case RULE_NAME:
        QUARN_LOG(LOG_TRACE) << "Using alias '" << name << "' of filename '" << target << "'!" << std::endl;
        break;
    case RULE_DIRECTORY:
        QUARN_LOG(LOG_TRACE) << "Using alias '" << key << "' of path '" << aliased << "'!" << std::endl;
        break;
    default:
        QUARN_LOG(LOG_TRACE) << "Using alias '" << key << "' of extension '" << aliased << "'!" << std::endl;
        break;
    }
    return asset;
}

std::streambuf* AliasProvider::openAsset(Asset& asset, std::ios::openmode)
{
    QUARN_THROW(quarn::core::Exception,
                "Attempt to open asset '" + asset.getDescription().getName() + "' with an alias provider!");
}

void AliasProvider::closeAsset(Asset& asset)
{
    QUARN_THROW(quarn::core::Exception,
                "Attempt to close asset '" + asset.getDescription().getName() + "' with an alias provider!");
}

} // namespace quarn::assets::providers
