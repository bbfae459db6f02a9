/*
 * Finds a loader for a stream by creating an instance of each concrete reflected ResourceLoader
 * type, highest priority first. Loaders that claim the extension are tried first, then the others
 * that can recognise content, each from the same stream position. The file entry point opens an
 * asset through the asset manager and passes it to the asset entry point, which checks for
 * emptiness, runs the stream search, closes the asset and records it as the resource's source.
 */
#include "quarn/assets/resourceloader.h"

#include <algorithm>
#include <cstring>
#include <locale>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/assert.h"
#include "quarn/core/logger.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/implementationnotfoundexception.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflect/unreflectedtypeexception.h"
#include "quarn/reflect/value.h"
#include "quarn/reflect/type.h"

namespace quarn::assets {

namespace {

// Uses the global C++ locale and works char by char, so multi-byte characters are not folded as a
// whole.
std::string lowered(const std::string& text)
{
    std::string result = text;
    const std::locale locale;
    for (char& c : result)
        c = std::tolower(c, locale);
    return result;
}

// Loaders are made afresh for each call and owned by the list. Having no derived type throws, but
// if all of them are abstract the list simply stays empty and the search ends in its own
// exception.
void createResourceLoaders(ResourceLoaderList& loaders)
{
    quarn::reflect::TypeRegistry& registry = quarn::reflect::TypeRegistry::instance();
    quarn::reflect::Type* base = registry.findType(quarn::reflect::TypeInfoPtr::of<ResourceLoader>());
    if (!base || base->name().empty())
        QUARN_THROW(quarn::reflect::UnreflectedTypeException, std::string("quarn::assets::ResourceLoader"));
    std::vector<quarn::reflect::Type*> derived = registry.getDerivedTypes(base);
    // The base is listed among its own derived types.
    std::erase(derived, base);
    if (derived.empty())
        QUARN_THROW(quarn::reflect::ImplementationNotFoundException, base->name());
    // Where two loaders take one extension the higher priority decides, as
    // for importers, whatever order the registry keeps the types in.
    std::stable_sort(derived.begin(), derived.end(),
                     [](const quarn::reflect::Type* a, const quarn::reflect::Type* b) {
                         return a->priority() > b->priority();
                     });
    for (quarn::reflect::Type* type : derived) {
        if (type->isAbstract())
            continue;
        quarn::reflect::Value made = type->instantiate();
        loaders.emplace_back(made.getPointer<ResourceLoader>());
    }
}

// Tries one loader on the stream; the rewinder puts the stream back after.
ResourceRefPtr tryLoader(ResourceLoader& loader, std::istream& stream, std::streampos start, bool& recognised)
{
    StreamRewinder rewinder(stream, start);
    // A loader that cannot detect content counts as having recognised the stream and goes straight
    // to load(). The flag lets the caller tell a failed load from content that was not recognised.
    recognised = !loader.detectsContent() || loader.canLoad(stream);
    return recognised ? loader.load(stream) : nullptr;
}

} // namespace

bool ResourceLoader::supportsExtension(const std::string& wanted) const
{
    const std::string target = lowered(wanted);
    const char* previous = nullptr;
    for (unsigned index = 0;; ++index) {
        const char* answer = extension(index);
        // A loader ends its list with null or by repeating its last answer. One that answers "png"
        // for every index is compared at index 0 and stopped at index 1. The previous answer must
        // stay readable across the next extension() call.
        if (!answer || (previous && std::strcmp(answer, previous) == 0))
            return false;
        if (lowered(answer) == target)
            return true;
        previous = answer;
    }
}

ResourceRefPtr ResourceLoader::loadResourceFromStream(std::istream& stream, const std::string& extension)
{
    // The stream need not be at its beginning; every attempt starts from wherever the caller left
    // it.
    const std::streampos start = StreamRewinder::remember(stream);
    StreamRewinder finalRewind(stream, start);
    ResourceLoaderList loaders;
    createResourceLoaders(loaders);

    std::vector<ResourceLoader*> rest;
    for (const std::unique_ptr<ResourceLoader>& loader : loaders) {
        // Without an extension every loader lands in the second pass. For "png", a loader for
        // "jpg" is tried only after those for "png" have returned null.
        if (extension.empty() || !loader->supportsExtension(extension)) {
            rest.push_back(loader.get());
            continue;
        }
        bool recognised = false;
        // Only a null result moves on to the next loader; an exception from canLoad() or load()
        // ends the search.
        if (ResourceRefPtr resource = tryLoader(*loader, stream, start, recognised))
            return resource;
        if (recognised)
            QUARN_LOG(LOG_WARNING) << "Resource loader '" << loader->formatName()
                                   << "' failed to load file with extension '" << extension << "'!" << std::endl;
        else
            QUARN_LOG(LOG_WARNING) << "Resource loader '" << loader->formatName()
                                   << "' wasn't able to recognize file with extension '" << extension << "'!"
                                   << std::endl;
    }
    for (ResourceLoader* loader : rest) {
        // Such a loader would accept any stream, so without a matching extension it gets no turn.
        if (!loader->detectsContent())
            continue;
        bool recognised = false;
        if (ResourceRefPtr resource = tryLoader(*loader, stream, start, recognised)) {
            if (!extension.empty())
                QUARN_LOG(LOG_WARNING) << "Loaded file with extension '" << extension
                                       << "' with a resource loader which doesn't support this extension!"
                                       << std::endl;
            return resource;
        }
    }
    throw quarn::io::IOException("Could not load resource!", std::string(), QUARN_FILE, __LINE__,
                                 "quarn::assets::ResourceLoader::loadResourceFromStream");
}

ResourceRefPtr ResourceLoader::loadResourceFromAsset(Asset* asset)
{
    QUARN_ASSERT(asset);
    AssetRefPtr held(asset);
    // Relies on the size in the description and runs before the asset is opened, so there is
    // nothing to close on this path.
    if (asset->getDescription().getFilesize() == 0) {
        quarn::io::ContentException error("Empty file!", QUARN_FILE, __LINE__,
                                          "quarn::assets::ResourceLoader::loadResourceFromAsset");
        error.setFileName(asset->getDescription().getPath());
        throw error;
    }
    try {
        asset->open(std::ios::in | std::ios::binary);
        // The stream only borrows the asset's buffer and does not delete it. A null buffer sets
        // badbit, for which remember() returns -1.
        std::istream stream(asset->getStream());
        ResourceRefPtr resource = loadResourceFromStream(stream, asset->getExtension());
        // The asset is closed before the resource is handed out, so a loader must have read all it
        // needs by the time load() returns.
        asset->close();
        if (resource)
            resource->setSourceAsset(asset);
        return resource;
    } catch (quarn::io::IOException& e) {
        // A name set deeper down is kept, since the error may concern another file than this
        // asset. The bare throw then passes on the same exception object with its own type.
        if (e.getFileName().empty())
            e.setFileName(asset->getDescription().getName());
        e.setThrowLocation("quarn::assets::ResourceLoader::loadResourceFromAsset", "quarn/assets/resourceloader",
                           __LINE__);
        throw;
    }
}

// An empty name gives null, while a name that cannot be found throws, so callers have to expect
// both.
ResourceRefPtr ResourceLoader::loadResourceFromFile(const std::string& fileName)
{
    if (fileName.empty())
        return nullptr;
    AssetRefPtr asset = AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        throw quarn::io::FileNotFoundException(fileName, QUARN_FILE, __LINE__,
                                               "quarn::assets::ResourceLoader::loadResourceFromFile");
    return loadResourceFromAsset(asset.get());
}

std::streampos StreamRewinder::remember(std::istream& stream)
{
    // A failed stream has no usable position; -1 is what tellg() itself reports on failure.
    if (stream.fail() || stream.bad())
        return std::streampos(-1);
    return stream.tellg();
}

void StreamRewinder::rewind(std::istream& stream, std::streampos position)
{
    // Flags are cleared before seeking because seekg() does nothing useful on a stream whose
    // failbit is set, as it is after a loader reads past the end. Without a buffer the stream
    // stays bad.
    stream.clear(stream.rdbuf() ? std::ios::goodbit : std::ios::badbit);
    stream.seekg(position);
}

} // namespace quarn::assets
