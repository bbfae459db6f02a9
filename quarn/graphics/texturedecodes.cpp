#include "quarn/graphics/texturedecodes.h"

#include <ios>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>

#include "quarn/assets/asset.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

namespace {

// The whole stream of the asset, read from its start; false when it cannot
// be read. An asset that was open stays open, at its start.
bool readWholeAsset(quarn::assets::Asset& asset, std::string& bytes)
{
    const bool wasOpen = asset.isOpen();
    try {
        if (!wasOpen)
            asset.open(std::ios::in | std::ios::binary);
        std::streambuf* stream = asset.getStream();
        if (stream) {
            stream->pubseekpos(0, std::ios::in);
            char chunk[1 << 16];
            for (std::streamsize read; (read = stream->sgetn(chunk, sizeof chunk)) > 0;)
                bytes.append(chunk, static_cast<std::size_t>(read));
            stream->pubseekpos(0, std::ios::in);
        }
        if (!wasOpen)
            asset.close();
        return stream != nullptr;
    } catch (const std::exception&) {
        if (!wasOpen && asset.isOpen())
            asset.close();
        return false;
    }
}

// Every live set of decodes, for the loads of textures to find theirs.
std::vector<TextureDecodes*>& liveDecodes()
{
    static std::vector<TextureDecodes*> all;
    return all;
}

} // namespace

// One texture's source decoded on the worker. The worker touches only the
// bytes, the image and the decoded flag, and the main thread reads those only
// once the job is finished. The image is made on the worker too, so that it
// stays off the display's listener list, which belongs to the main thread.
class TextureDecodes::Decode : public quarn::assets::BackgroundLoads::Job
{
public:
    Decode(Texture& texture, quarn::assets::Asset& asset, std::string bytes)
        : texture(&texture), asset(&asset), extension(asset.getExtension()), bytes(std::move(bytes))
    {
    }

    const quarn::core::RefPtr<Texture> texture;
    const quarn::assets::AssetRefPtr asset;
    const std::string extension;
    std::string bytes;
    ImageRefPtr image;
    bool decoded = false;
    // Its texture's load has taken it.
    bool taken = false;

protected:
    void runImpl() override
    {
        try {
            image = new Image;
            std::istringstream in(std::move(bytes));
            quarn::assets::Importer::import(in, image.get(), extension);
            decoded = true;
        } catch (...) {
            // The load decodes the file again on the main thread, which
            // reports the failure as a load always has.
        }
        bytes = std::string();
    }
};

TextureDecodes::TextureDecodes()
{
    liveDecodes().push_back(this);
}

TextureDecodes::~TextureDecodes()
{
    std::erase(liveDecodes(), this);
}

void TextureDecodes::begin(quarn::assets::Resource& resource)
{
    // Kinds of texture of their own load their own way.
    if (typeid(resource) != typeid(Texture) || resource.getState() != quarn::assets::Resource::STATE_NEVER_LOADED)
        return;
    auto& texture = static_cast<Texture&>(resource);
    quarn::assets::Asset* asset = texture.getSourceAsset();
    // An empty file is refused by the load itself, with its message.
    if (!asset || asset->getDescription().getFilesize() == 0 || m_begun.count(&texture))
        return;
    std::string bytes;
    if (!readWholeAsset(*asset, bytes))
        return;
    auto decode = std::make_shared<Decode>(texture, *asset, std::move(bytes));
    m_begun.emplace(&texture, decode);
    m_loads.add(std::move(decode));
    m_loads.poll();
}

bool TextureDecodes::isDecoding(const quarn::assets::Resource& resource) const
{
    auto found = m_begun.find(&resource);
    return found != m_begun.end() && !found->second->taken && !found->second->isFinished();
}

bool TextureDecodes::beginLoadSteps(const quarn::assets::ResourceProvider& provider, unsigned ahead,
                                    unsigned& waiting)
{
    std::vector<quarn::assets::Resource*> resources(provider.getResourceCount());
    if (!resources.empty())
        provider.getResources(resources.data());
    waiting = 0;
    quarn::assets::Resource* first = nullptr;
    for (quarn::assets::Resource* resource : resources) {
        if (!resource || resource->isLoaded())
            continue;
        // A texture whose load took its decode and still is not loaded
        // failed; the load step passes over it.
        auto begun = m_begun.find(resource);
        if (begun != m_begun.end() && begun->second->taken)
            continue;
        if (!first)
            first = resource;
        if (waiting++ < ahead)
            begin(*resource);
    }
    m_loads.poll();
    return !first || !isDecoding(*first);
}

ImageRefPtr TextureDecodes::take(const Texture& texture, const quarn::assets::Asset& asset)
{
    for (TextureDecodes* decodes : liveDecodes()) {
        auto found = decodes->m_begun.find(&texture);
        if (found == decodes->m_begun.end() || found->second->taken)
            continue;
        Decode& decode = *found->second;
        decode.taken = true;
        if (decode.asset.get() != &asset)
            return nullptr;
        decode.finish();
        // The texture keeps the pixels; the image is not needed after.
        ImageRefPtr image = decode.image;
        decode.image = nullptr;
        return decode.decoded ? image : nullptr;
    }
    return nullptr;
}

} // namespace quarn::graphics
