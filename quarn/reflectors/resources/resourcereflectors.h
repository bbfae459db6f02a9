#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of the resource classes of the asset module.
namespace quarn::resourcereflectors {

quarn::reflect::Type* reflectResource();
quarn::reflect::Type* reflectCodeResource();
quarn::reflect::Type* reflectDefaultResource();
quarn::reflect::Type* reflectResourceLoader();
quarn::reflect::Type* reflectImporter();
quarn::reflect::Type* reflectResourceManager();
quarn::reflect::Type* reflectResourceProvider();
quarn::reflect::Type* reflectDefaultResourceProvider();
quarn::reflect::Type* reflectAliasProvider();
quarn::reflect::Type* reflectArchiveProvider();
// All of the above in their order, for the start-up list.
void reflectResources();

} // namespace quarn::resourcereflectors
