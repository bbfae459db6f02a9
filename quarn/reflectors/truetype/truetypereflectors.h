#pragma once

namespace quarn::reflect {
class Type;
}

// Registration of the TrueType font importer.
namespace quarn::truetypereflectors {

quarn::reflect::Type* reflectTrueTypeFontImporter();

} // namespace quarn::truetypereflectors
