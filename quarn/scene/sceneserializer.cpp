/*
 * Stores a scene that has an import filename as a chunk with just that name, and on load opens the
 * named asset and copies its scene into the target. References can nest, because loading the asset
 * may lead back to loadChunk for a scene inside it. A refused, circular or sceneless reference is
 * logged and leaves the target as it was, whereas an asset that cannot be opened throws.
 */
#include "quarn/scene/sceneserializer.h"

#include <filesystem>
#include <set>
#include <string_view>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourceloader.h"
#include "quarn/core/logger.h"
#include "quarn/io/ioexception.h"
#include "quarn/scene/scene.h"
#include "quarn/scene/sceneresource.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/savetoken.h"

namespace quarn::scene {

namespace {

const char* const ASSET = "asset";

// The referenced files being loaded right now: a file that refers to itself,
// directly or through others, would load forever.
std::set<std::string>& loading()
{
    // One set for the whole process, so nested loads see each other's paths even through different
    // serializer objects.
    static std::set<std::string> paths;
    return paths;
}

// References name assets; a file may not reach outside the asset providers.
bool isAssetName(const std::string& path)
{
    const std::filesystem::path parsed(path);
    // On Windows a path can have a root name without a root directory ("C:town") or the reverse,
    // and is_absolute is false for both.
    if (parsed.is_absolute() || parsed.has_root_name() || parsed.has_root_directory())
        return false;
    // Compares whole components: "maps/../town" is refused, "maps/a..b" passes.
    for (const std::filesystem::path& part : parsed)
        if (part == "..")
            return false;
    return !path.empty();
}

// Keeps a path in the set for one load and takes it out again even when the load throws, so that a
// later attempt is not mistaken for a cycle. Make a mark only for a path not yet in the set: a
// second one would erase the first one's entry too early.
class LoadingMark
{
public:
    explicit LoadingMark(const std::string& path) : m_path(path) { loading().insert(path); }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
    ~LoadingMark() { loading().erase(m_path); }

private:
    std::string m_path;
};

} // namespace

void SceneSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                    quarn::serialize::SaveToken& token, quarn::serialize::Chunk& valueChunk)
{
    const Scene* scene = value.getPointer<Scene>();
    if (!scene || scene->getImportFilename().empty()) {
        DefaultSerializer::serializeImpl(out, value, token, valueChunk);
        return;
    }
    // Only the name is written, so changes made to the scene since its import are not saved.
    const quarn::serialize::Chunk::Attribute attributes[] = {{ASSET, scene->getImportFilename()}};
    quarn::serialize::Chunk chunk = quarn::serialize::openChunk(attributes, 1, token, out, ASSET);
    token.closeChunk(out, chunk);
}

void SceneSerializer::loadChunk(std::istream&, quarn::reflect::Value& value, quarn::serialize::LoadToken&,
                                const quarn::serialize::Chunk& chunk)
{
    // Without the attribute the scene was stored in full, and there is no reference to resolve.
    if (!chunk.findAttribute(ASSET))
        return;
    Scene* target = value.getPointer<Scene>();
    const std::string path = chunk.getAttribute(ASSET);
    if (!target)
        return;
    if (!isAssetName(path)) {
        QUARN_LOG(LOG_ERROR) << "Scene reference '" << path << "' is not an asset name!" << std::endl;
        return;
    }
    // If a names b and b names a, loading a marks b, then a, and the second request for b stops
    // here.
    if (loading().count(path)) {
        QUARN_LOG(LOG_ERROR) << "Scene '" << path << "' refers to itself!" << std::endl;
        return;
    }
    LoadingMark mark(path);
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openAsset(path);
    if (!asset)
        throw quarn::io::FileNotFoundException(path, QUARN_FILE, __LINE__, "quarn::scene::SceneSerializer::loadChunk");
    quarn::assets::ResourceRefPtr resource = quarn::assets::ResourceLoader::loadResourceFromAsset(asset.get());
    Scene* loaded = resource ? dynamic_cast<Scene*>(resource->data()) : nullptr;
    if (!loaded) {
        QUARN_LOG(LOG_ERROR) << "Scene reference '" << path << "' yielded no scene!" << std::endl;
        return;
    }
    // Copies the node part only; the target's filename is set separately to the path it was
    // referenced by, so the next save writes the same reference.
    target->quarn::objects::Node::operator=(*loaded);
    target->setImportFilename(path);
}

} // namespace quarn::scene
