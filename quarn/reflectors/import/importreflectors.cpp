/*
 * Registers importer classes with the reflection system, so that they can be found and made by
 * name. Each importer's function starts a Reflector under the qualified class name, adds the base
 * class and a default constructor, and returns the finished Type. The plain image importers share
 * one template, while reflectGIFImporter is written out because it adds a method. reflectImport
 * runs the whole set in order and ignores the returned Types.
 */
#include "quarn/reflectors/import/importreflectors.h"

#include "quarn/modules/import/bmpimporter.h"
#include "quarn/modules/import/gifimporter.h"
#include "quarn/modules/import/pngimporter.h"
#include "quarn/modules/import/psdimporter.h"
#include "quarn/modules/import/wrennetfontimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"

namespace quarn::importreflectors {

quarn::reflect::Type* reflectWrennetFontImporter()
{
    return quarn::reflect::Reflector<quarn::import::WrennetFontImporter>("quarn::import::WrennetFontImporter")
        .base<quarn::graphics::FontImporter>()
        .constructor<>()
        .type();
}

namespace {

// Inside this template Reflector<ImporterT> depends on the parameter, so the word "template" is
// needed before base and constructor; without it their "<" would be read as less-than.
template <class ImporterT>
quarn::reflect::Type* reflectImageImporter(const char* name)
{
    return quarn::reflect::Reflector<ImporterT>(name).template base<quarn::graphics::ImageImporter>()
        .template constructor<>()
        .type();
}

} // namespace

// Of the two "png" importers libpng's ranks first; this one reads PNG only
// when made by its name.
quarn::reflect::Type* reflectPNGImporter()
{
    return reflectImageImporter<quarn::import::PNGImporter>("quarn::import::PNGImporter");
}

quarn::reflect::Type* reflectGIFImporter()
{
    using quarn::import::GIFImporter;
    // The cast names the exact signature to bind, which settles the choice if the name is
    // overloaded. It is a plain function pointer, so the method is static and needs no importer
    // object.
    return quarn::reflect::Reflector<GIFImporter>("quarn::import::GIFImporter")
        .base<quarn::graphics::ImageImporter>()
        .constructor<>()
        .method("importAnimationFromFile",
                static_cast<bool (*)(const std::string&, quarn::animate::FlipBookAnimation&)>(
                    &GIFImporter::importAnimationFromFile))
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"importAnimationFromFile"}))
        .type();
}

quarn::reflect::Type* reflectBMPImporter()
{
    return reflectImageImporter<quarn::import::BMPImporter>("quarn::import::BMPImporter");
}

quarn::reflect::Type* reflectPSDImporter()
{
    return reflectImageImporter<quarn::import::PSDImporter>("quarn::import::PSDImporter");
}

void reflectImport()
{
    reflectWrennetFontImporter();
    reflectPNGImporter();
    reflectGIFImporter();
    reflectBMPImporter();
    reflectPSDImporter();
    reflectLDrawImporter();
    reflectLightWave();
    reflectColladaImporter();
    reflectOBJImporter();
    reflectB3DImporter();
}

} // namespace quarn::importreflectors
