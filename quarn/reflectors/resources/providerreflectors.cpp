#include "quarn/assets/providers/aliasprovider.h"
#include "quarn/assets/providers/archiveprovider.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflectors/resources/resourcereflectors.h"

namespace quarn::resourcereflectors {

using quarn::assets::AssetProvider;
using quarn::assets::providers::AliasProvider;
using quarn::assets::providers::ArchiveProvider;
using quarn::assets::providers::DefaultAssetProvider;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAliasProvider()
{
    return Reflector<AliasProvider>("quarn::assets::providers::AliasProvider")
        .base<AssetProvider>()
        .constructor<>()
        .method("addAlias", &AliasProvider::addAlias)
        .method("removeAlias", &AliasProvider::removeAlias)
        .type();
}

quarn::reflect::Type* reflectArchiveProvider()
{
    return Reflector<ArchiveProvider>("quarn::assets::providers::ArchiveProvider")
        .base<DefaultAssetProvider>()
        .type();
}

} // namespace quarn::resourcereflectors
