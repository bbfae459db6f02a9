/*
 * Finds an importer for a stream by trying the registered ones in turn. Each search instantiates
 * every reflected implementation of Importer, sorted by priority; import then tries those that
 * claim the extension before the others, from the same start position. importFile opens an asset
 * and goes through importFromAsset into that search, while importFileWith uses just the importer
 * it is called on. I/O errors that name no file get the asset's path or the file name on the way
 * out.
 */
#include "quarn/assets/importer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/unknownfileformatexception.h"
#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"

namespace quarn::assets {

namespace {

using ImporterList = std::vector<std::unique_ptr<Importer>>;

// A function-local static is initialised once, on first use, even when several threads arrive
// together.
std::mutex& importerMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Makes a fresh set of importers owned by the caller's list, so no importer instance is shared
// between searches. Throws when the base type is not reflected or has no implementations, so the
// list is not empty on return.
void createImporters(ImporterList& importers)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<Importer>());
    if (!base || base->name().empty())
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, std::string("quarn::assets::Importer"));
    std::vector<quarn::reflect::Type*> types;
    registry.getImplementations(types, base);
    if (types.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException, base->name());
    // Highest priority first; the stable sort keeps the registry's order among equals.
    std::stable_sort(types.begin(), types.end(),
                     [](const quarn::reflect::Type* a, const quarn::reflect::Type* b) {
                         return a->priority() > b->priority();
                     });
    for (quarn::reflect::Type* type : types) {
        // Held for one instantiation at a time, so threads searching at once do not construct
        // importers simultaneously.
        std::lock_guard<std::mutex> lock(importerMutex());
        quarn::reflect::Value made = type->instantiate();
        importers.emplace_back(made.getPointer<Importer>());
    }
}

// Each attempt has its own rewinder on the common start, because an importer that gives up may
// already have consumed part of the stream.
bool tryImporter(Importer& importer, std::istream& stream, std::streampos start, quarn::core::RefCounted* target)
{
    StreamRewinder rewinder(stream, start);
    return importer.importInto(stream, target);
}

// Throws instead of returning null, so callers use the result unchecked.
AssetRefPtr openAsset(const std::string& fileName)
{
    AssetRefPtr asset = AssetManager::instanceMutable().openAsset(fileName);
    if (!asset)
        throw quarn::io::FileNotFoundException(fileName, QUARN_FILE, __LINE__, "openAsset");
    return asset;
}

} // namespace

Importer::Importer() : m_progressTask(std::make_unique<quarn::threads::HeavyTask>()) {}

Importer::~Importer() = default;

bool Importer::hasImporterFor(const std::string& extension)
{
    ImporterList importers;
    createImporters(importers);
    for (const std::unique_ptr<Importer>& importer : importers)
        if (importer->supportsExtension(extension))
            return true;
    return false;
}

void Importer::import(std::istream& stream, quarn::core::RefCounted* target, const std::string& extension)
{
    const std::streampos start = StreamRewinder::remember(stream);
    ImporterList importers;
    createImporters(importers);

    // With extension "tga", an importer of priority 5 that does not claim it waits here while one
    // of priority 1 that does is tried first. An empty extension sends all of them here, in
    // priority order.
    std::vector<Importer*> rest;
    for (const std::unique_ptr<Importer>& importer : importers) {
        if (extension.empty() || !importer->supportsExtension(extension)) {
            rest.push_back(importer.get());
            continue;
        }
        // No catch here: an exception from an importer that claims the extension ends the search,
        // whereas a plain false moves on to the next one.
        if (tryImporter(*importer, stream, start, target))
            return;
        QUARN_LOG(LOG_WARNING) << "Importer '" << importer->formatName()
                               << "' wasn't able to recognize file with extension '" << extension << "'!"
                               << std::endl;
    }
    for (Importer* importer : rest) {
        bool imported = false;
        try {
            imported = tryImporter(*importer, stream, start, target);
        } catch (...) {
            // Formats not claiming the extension are only guesses; their
            // complaints about a foreign file mean nothing.
        }
        if (imported) {
            if (!extension.empty())
                QUARN_LOG(LOG_WARNING) << "Imported file with extension '" << extension
                                       << "' with an importer which doesn't support this extension!" << std::endl;
            return;
        }
    }
    throw UnknownFileFormatException(QUARN_FILE, __LINE__, "quarn::assets::Importer::import");
}

void Importer::importFromAsset(Asset* asset, quarn::core::RefCounted* target)
{
    QUARN_ASSERT(asset);
    // Holds a reference for the whole import, since path below refers into the asset's description
    // and is still needed in the catch block.
    AssetRefPtr held(asset);
    const std::string& path = asset->getDescription().getPath();
    QUARN_LOG(LOG_INFO) << "Importing asset '" << path << "'" << std::endl;
    // Rejected before the asset is opened or the target learns of its source.
    if (asset->getDescription().getFilesize() == 0) {
        quarn::io::ContentException error("Empty file!", QUARN_FILE, __LINE__,
                                          "quarn::assets::Importer::importFromAsset");
        error.setFileName(path);
        throw error;
    }
    // Set before the import starts, so the source is already known while an importer fills the
    // resource.
    if (Resource* resource = dynamic_cast<Resource*>(target))
        resource->setSourceAsset(asset);
    asset->open(std::ios::in | std::ios::binary);
    try {
        std::istream stream(asset->getStream());
        import(stream, target, asset->getExtension());
        asset->close();
    } catch (quarn::io::IOException& e) {
        if (e.getFileName().empty())
            e.setFileName(path);
        throw;
    }
}

void Importer::importFile(const std::string& fileName, quarn::core::RefCounted* target)
{
    AssetRefPtr asset = openAsset(fileName);
    importFromAsset(asset.get(), target);
}

// Returns false when this importer does not recognise the data; no other format is tried and the
// extension is not looked at.
bool Importer::importFileWith(const std::string& fileName, quarn::core::RefCounted* target)
{
    try {
        AssetRefPtr asset = openAsset(fileName);
        std::istream stream(asset->getStream());
        if (Resource* resource = dynamic_cast<Resource*>(target))
            resource->setSourceAsset(asset.get());
        return importInto(stream, target);
    } catch (quarn::io::IOException& e) {
        if (e.getFileName().empty())
            e.setFileName(fileName);
        throw;
    }
}

} // namespace quarn::assets
