/*
 * Presents a list of providers as one by forwarding searches, creation, checks and queries to the
 * members in list order. Opening, closing and modification checks throw here, because an asset
 * found through the composite carries the member that made it as its provider. The forwarding
 * calls that may change things walk a copy of the list, which also holds a reference to each
 * member until the call ends. addProvider is the one place that inserts, and it keeps null out, so
 * the loops need no null test.
 */
#include "quarn/assets/providers/assetprovidercomposite.h"

#include <algorithm>
#include <sstream>

#include "quarn/core/exception.h"
#include "quarn/core/indentlines.h"

namespace quarn::assets {

AssetRefPtr AssetProviderComposite::findAsset(const std::string& name, bool exactCase)
{
    // Iterate over a copy: a member may change the list while it searches.
    std::vector<AssetProviderRefPtr> providers = m_providers;
    // Both loops share this iterator. With members A, B and C and a hit in B, the first loop still
    // steps on to C before it stops, so the second asks C alone.
    auto member = providers.begin();
    AssetRefPtr found;
    for (; member != providers.end() && !found; ++member)
        found = (*member)->findAsset(name, exactCase);
    if (!found || !m_uniqueNameCheckEnabled)
        return found;
    // With the check on, a search costs a request to each member, even after a hit.
    for (; member != providers.end(); ++member) {
        AssetRefPtr other = (*member)->findAsset(name, exactCase);
        if (other)
            QUARN_THROW(quarn::core::Exception,
                        "More than one AssetProvider offers an asset with the name '" + name + "'! Provided by " +
                            found->getProvider()->name() + " and " + other->getProvider()->name());
    }
    return found;
}

std::streambuf* AssetProviderComposite::openAsset(Asset& asset, std::ios::openmode /*mode*/)
{
    QUARN_THROW(quarn::core::Exception,
                "Attempt to open asset '" + asset.getDescription().getName() + "' with a composite provider!");
}

void AssetProviderComposite::closeAsset(Asset& asset)
{
    QUARN_THROW(quarn::core::Exception,
                "Attempt to close asset '" + asset.getDescription().getName() + "' with a composite provider!");
}

// The first member that returns an asset wins and later ones are not asked; null means that none
// created it.
AssetRefPtr AssetProviderComposite::createAsset(const std::string& path)
{
    std::vector<AssetProviderRefPtr> providers = m_providers;
    for (const AssetProviderRefPtr& provider : providers) {
        AssetRefPtr created = provider->createAsset(path);
        if (created)
            return created;
    }
    return nullptr;
}

bool AssetProviderComposite::checkIfModified(Asset& asset)
{
    QUARN_THROW(quarn::core::Exception, "Attempt to check asset '" + asset.getDescription().getName() +
                                            "' for modification with a composite provider!");
}

// An exception from one member ends the round, so later members are not checked.
void AssetProviderComposite::checkYourself()
{
    std::vector<AssetProviderRefPtr> providers = m_providers;
    for (const AssetProviderRefPtr& provider : providers)
        provider->checkYourself();
}

void AssetProviderComposite::dump(std::ostream& out) const
{
    out << m_name << '\n' << "Unique name check: " << (m_uniqueNameCheckEnabled ? 1 : 0) << '\n';
    for (const AssetProviderRefPtr& provider : m_providers) {
        // The member writes into a buffer first, so its lines can be indented as a block. A
        // composite inside a composite is thereby indented once per level.
        std::stringstream member;
        provider->dump(member);
        // Indent the member's own lines, without the empty line after its last one.
        std::string text = member.str();
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        std::istringstream lines(text);
        quarn::core::indentLines(lines, out);
    }
    out << std::flush;
}

void AssetProviderComposite::query(const AssetQuery& query, AssetDescriptionList& list)
{
    std::vector<AssetProviderRefPtr> providers = m_providers;
    for (const AssetProviderRefPtr& provider : providers)
        provider->query(query, list);
}

// The check runs before the duplicate test, so a provider that turns out to be a duplicate has
// been checked as well. If the check throws, the list is unchanged.
void AssetProviderComposite::addProvider(const AssetProviderRefPtr& provider)
{
    if (!provider)
        return;
    provider->checkYourself();
    // The new provider is asked about each present member, not the other way round; a single yes
    // keeps it out.
    bool duplicate = std::any_of(m_providers.begin(), m_providers.end(),
                                 [&](const AssetProviderRefPtr& member) { return provider->contains(*member); });
    if (!duplicate)
        m_providers.push_back(provider);
}

// Compares addresses, not contents. An unknown or null pointer removes nothing.
void AssetProviderComposite::removeProvider(const AssetProvider* provider)
{
    auto found = std::find_if(m_providers.begin(), m_providers.end(),
                              [&](const AssetProviderRefPtr& member) { return member.get() == provider; });
    if (found != m_providers.end())
        m_providers.erase(found);
}

// A search already running goes on over its own copy.
void AssetProviderComposite::removeAllProviders() { m_providers.clear(); }

} // namespace quarn::assets
