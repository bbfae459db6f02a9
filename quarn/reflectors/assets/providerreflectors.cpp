#include "quarn/assets/providers/assetprovidercomposite.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/assetsreflectors.h"
#include "quarn/reflectors/assets/containeraccessors.h"

namespace quarn::assetsreflectors {

using quarn::assets::AssetProvider;
using quarn::assets::AssetProviderComposite;
using quarn::assets::DirectoryProvider;
using quarn::assets::providers::DefaultAssetProvider;
using quarn::assets::providers::FileSystemProvider;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAssetProvider()
{
    return Reflector<AssetProvider>("quarn::assets::AssetProvider").type();
}

quarn::reflect::Type* reflectAssetProviderComposite()
{
    using quarn::assets::AssetProviderRefPtr;
    Reflector<AssetProviderComposite> reflector("quarn::assets::AssetProviderComposite");
    reflector.property("providers", &AssetProviderComposite::getProviders);
    makeContainer<AssetProviderComposite, AssetProviderRefPtr>(
        reflector.lastProperty(), {[](AssetProviderComposite& owner) { return owner.getProviders(); },
                                   [](AssetProviderComposite& owner, const AssetProviderRefPtr& provider) {
                                       owner.addProvider(provider);
                                   },
                                   [](AssetProviderComposite& owner, const AssetProviderRefPtr& provider) {
                                       owner.removeProvider(provider.get());
                                   },
                                   [](AssetProviderComposite& owner) { owner.removeAllProviders(); }});
    return reflector.base<AssetProvider>()
        .constructor<>()
        .property("uniqueNameCheckEnabled", &AssetProviderComposite::isUniqueNameCheckEnabled,
                  &AssetProviderComposite::setUniqueNameCheckEnabled)
        .type();
}

quarn::reflect::Type* reflectDefaultAssetProvider()
{
    return Reflector<DefaultAssetProvider>("quarn::assets::providers::DefaultAssetProvider")
        .base<AssetProvider>()
        .type();
}

quarn::reflect::Type* reflectDirectoryProvider()
{
    return Reflector<DirectoryProvider>("quarn::assets::DirectoryProvider")
        .base<DefaultAssetProvider>()
        .constructor<std::string>({"parameter1"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden())
        .type();
}

quarn::reflect::Type* reflectFileSystemProvider()
{
    return Reflector<FileSystemProvider>("quarn::assets::providers::FileSystemProvider")
        .base<DefaultAssetProvider>()
        .constructor<std::string>({"parameter1"})
        .annotate(quarn::reflect::ScriptAccessAnnotation::hidden())
        .type();
}

} // namespace quarn::assetsreflectors
