/*
 * Declares the asset module's registration functions, which take no arguments and each return a
 * pointer to a quarn::reflect::Type. The forward declaration is enough for callers that just pass
 * the pointer on; code that looks inside the type needs its full definition.
 */
#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the asset module's classes, run before main.
namespace quarn::assetsreflectors {

quarn::reflect::Type* reflectAsset();
quarn::reflect::Type* reflectAssetRefPtr();
quarn::reflect::Type* reflectAssetDescription();
quarn::reflect::Type* reflectAssetProvider();
quarn::reflect::Type* reflectAssetProviderComposite();
quarn::reflect::Type* reflectDefaultAssetProvider();
quarn::reflect::Type* reflectDirectoryProvider();
quarn::reflect::Type* reflectFileSystemProvider();
quarn::reflect::Type* reflectAssetQuery();
quarn::reflect::Type* reflectMatchAllAssetQuery();
quarn::reflect::Type* reflectFilesizeAssetQuery();
quarn::reflect::Type* reflectWildcardNameAssetQuery();
quarn::reflect::Type* reflectAssetManifest();
quarn::reflect::Type* reflectAssetManager();
quarn::reflect::Type* reflectAssetDescriptionList();

} // namespace quarn::assetsreflectors
