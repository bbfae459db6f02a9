/*
 * Registers the alias and archive providers with the reflection system and exposes the alias table
 * as an editable map property. Reads of "aliases" go through getAliases, while writes and removals
 * go through addAlias and removeAlias, so the map is not changed behind the provider's back. The
 * small accessor classes carry no state and receive the provider as the owner argument of each
 * call.
 */
#include "quarn/assets/providers/aliasprovider.h"
#include "quarn/assets/providers/archiveprovider.h"
#include "quarn/reflect/containerproperty.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/stlcontaineraccessors.h"
#include "quarn/reflectors/resources/resourcereflectors.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::resourcereflectors {

using quarn::assets::AssetProvider;
using quarn::assets::providers::AliasProvider;
using quarn::assets::providers::ArchiveProvider;
using quarn::assets::providers::DefaultAssetProvider;
using quarn::reflect::Reflector;
using quarn::reflect::Value;

namespace {

using AliasReach = quarn::reflect::ConstMethodContainerGetter<AliasProvider, AliasProvider::AliasMap>;

// Writing an alias goes through the provider, which refuses cycles.
class AliasSetter : public quarn::reflect::ElementSetter
{
public:
    void set(const Value& owner, const Value& alias, const Value& target) const override
    {
        // Both key and target are taken out as std::string, so a write through the map property
        // ends in the same call as a reflected addAlias.
        owner.getReference<AliasProvider>().addAlias(alias.getValue<std::string>(), target.getValue<std::string>());
    }
};

class AliasRemover : public quarn::reflect::ElementRemover
{
public:
    void remove(const Value& owner, const Value& alias) const override
    {
        owner.getReference<AliasProvider>().removeAlias(alias.getValue<std::string>());
    }
    void clear(const Value& owner) const override
    {
        AliasProvider& provider = owner.getReference<AliasProvider>();
        // The loop runs over a copy because erasing from the map being iterated would invalidate
        // the iterator in use. With aliases a and b, the copy still holds both while the provider
        // drops a, then b.
        const AliasProvider::AliasMap aliases = provider.getAliases();
        for (const auto& entry : aliases)
            provider.removeAlias(entry.first);
    }
};

} // namespace

quarn::reflect::Type* reflectAliasProvider()
{
    Reflector<AliasProvider> reflector("quarn::assets::providers::AliasProvider");
    reflector.base<AssetProvider>()
        .constructor<>()
        .method("addAlias", &AliasProvider::addAlias)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"addAlias"}))
        .method("removeAlias", &AliasProvider::removeAlias);
    const AliasReach aliases{&AliasProvider::getAliases};
    // The accessors are passed in the order counter, iterator, getter, setter, remover. They are
    // allocated here and not deleted here, and the three readers share the same getAliases
    // accessor.
    quarn::reflect::addMapProperty(reflector, "aliases", new quarn::reflect::STLContainerElementCounter<AliasReach>(aliases),
                                   new quarn::reflect::StdMapElementIterator<AliasReach>(aliases),
                                   new quarn::reflect::StdMapElementGetter<AliasReach>(aliases), new AliasSetter,
                                   new AliasRemover);
    return reflector.type();
}

quarn::reflect::Type* reflectArchiveProvider()
{
    // Names the class and its base and offers no constructor or member of its own.
    return Reflector<ArchiveProvider>("quarn::assets::providers::ArchiveProvider")
        .base<DefaultAssetProvider>()
        .type();
}

} // namespace quarn::resourcereflectors
