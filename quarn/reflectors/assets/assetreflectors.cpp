/*
 * Registers the asset class, its reference pointer and its description. Each function returns the
 * resulting Type pointer to its caller. The description's tags are exposed as an editable
 * container, its other properties as getter and setter pairs.
 */
#include "quarn/assets/asset.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerrefptr.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/assets/assetsreflectors.h"
#include "quarn/reflectors/assets/containeraccessors.h"

namespace quarn::assetsreflectors {

using quarn::assets::Asset;
using quarn::assets::AssetDescription;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectAsset()
{
    // The cast selects the const getter that returns a const reference, whatever other overloads
    // getDescription has.
    return Reflector<Asset>("quarn::assets::Asset")
        .method("close", &Asset::close)
        .property("description",
                  static_cast<const AssetDescription& (Asset::*)() const>(&Asset::getDescription))
        .type();
}

// Scripts and property panels hand assets around held by this pointer.
quarn::reflect::Type* reflectAssetRefPtr()
{
    // The name is a literal in quarn::io although Asset lives in quarn::assets, so moving the
    // class would leave it unchanged.
    return quarn::reflect::registerRefPtr<Asset>("quarn::io::AssetRefPtr");
}

quarn::reflect::Type* reflectAssetDescription()
{
    Reflector<AssetDescription> reflector("quarn::assets::AssetDescription");
    // Added before the chain below, so that lastProperty() still means "tags" when makeContainer
    // is called.
    reflector.property("tags", &AssetDescription::getTags);
    makeContainer<AssetDescription, std::string>(
        reflector.lastProperty(),
        {[](AssetDescription& owner) {
             // getTags() runs twice, so it must return a reference to one stored container;
             // iterators from two temporary copies would not form a range.
             return std::vector<std::string>(owner.getTags().begin(), owner.getTags().end());
         },
         [](AssetDescription& owner, const std::string& tag) { owner.addTag(tag); },
         [](AssetDescription& owner, const std::string& tag) { owner.removeTag(tag); },
         [](AssetDescription& owner) { owner.clearTags(); }});
    return reflector.constructor<>()
        .property("name", &AssetDescription::getName, &AssetDescription::setName)
        .property("path", &AssetDescription::getPath, &AssetDescription::setPath)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"path"}))
        .property("filesize", &AssetDescription::getFilesize, &AssetDescription::setFilesize)
        .property("revision", &AssetDescription::getRevision, &AssetDescription::setRevision)
        .property("resourceIdentifier", &AssetDescription::getResourceIdentifier,
                  &AssetDescription::setResourceIdentifier)
        .type();
}

} // namespace quarn::assetsreflectors
