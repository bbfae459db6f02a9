#include "quarn/graphics/texturedecodes.h"

#include <algorithm>
#include <cstdint>
#include <ios>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>

#include <sys/mman.h>

#include "quarn/assets/asset.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourceprovider.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/texture.h"

namespace quarn::graphics {

namespace {

// Room for a file's bytes. Fresh memory for a large file is asked for in
// huge pages: faulting it in page by page cost the read of a 1024 x 1024
// image some 40 ms on the main thread, the read itself about one.
void reserveBytes(std::string& bytes, std::size_t size)
{
    constexpr std::uintptr_t PAGE = 4096;
    constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
    if (bytes.capacity() >= size)
        return;
    bytes.reserve(size);
    if (size < HUGE_PAGE)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t begin = (at + PAGE - 1) & ~(PAGE - 1);
    const std::uintptr_t end = (at + size) & ~(PAGE - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// The whole stream of the asset, read from its start into `bytes`, whose
// memory is reused; false when it cannot be read. An asset that was open
// stays open, at its start.
bool readWholeAsset(quarn::assets::Asset& asset, std::string& bytes)
{
    bytes.clear();
    const bool wasOpen = asset.isOpen();
    try {
        if (!wasOpen)
            asset.open(std::ios::in | std::ios::binary);
        std::streambuf* stream = asset.getStream();
        if (stream) {
            stream->pubseekpos(0, std::ios::in);
            // The size the file had is read in one piece; whatever it has
            // grown by since follows.
            const auto size = static_cast<std::size_t>(asset.getDescription().getFilesize());
            reserveBytes(bytes, size);
            bytes.resize(size);
            const std::streamsize first = stream->sgetn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(first, 0)));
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
        std::istringstream in(std::move(bytes));
        try {
            image = new Image;
            quarn::assets::Importer::import(in, image.get(), extension);
            decoded = true;
        } catch (...) {
            // The load decodes the file again on the main thread, which
            // reports the failure as a load always has.
        }
        // The memory goes back for the next read.
        bytes = std::move(in).str();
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
    std::string bytes = spareBytes(asset->getDescription().getFilesize());
    if (!readWholeAsset(*asset, bytes)) {
        keepSpare(std::move(bytes));
        return;
    }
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

std::string TextureDecodes::spareBytes(std::uint64_t size)
{
    // The smallest that holds the file, else the largest, which grows least.
    const auto better = [size](const std::string& a, const std::string& b) {
        const bool aHolds = a.capacity() >= size;
        if (aHolds != (b.capacity() >= size))
            return aHolds;
        return aHolds ? a.capacity() < b.capacity() : a.capacity() > b.capacity();
    };
    const auto chosen = std::min_element(m_spareBytes.begin(), m_spareBytes.end(), better);
    if (chosen == m_spareBytes.end())
        return std::string();
    std::string bytes = std::move(*chosen);
    m_spareBytes.erase(chosen);
    return bytes;
}

void TextureDecodes::keepSpare(std::string bytes)
{
    if (bytes.capacity() == 0)
        return;
    m_spareBytes.push_back(std::move(bytes));
    if (m_spareBytes.size() <= MAX_SPARE_BYTES)
        return;
    auto smallest = std::min_element(m_spareBytes.begin(), m_spareBytes.end(), [](const std::string& a, const std::string& b) {
        return a.capacity() < b.capacity();
    });
    m_spareBytes.erase(smallest);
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
        decodes->keepSpare(std::move(decode.bytes));
        // The texture keeps the pixels; the image is not needed after.
        ImageRefPtr image = decode.image;
        decode.image = nullptr;
        return decode.decoded ? image : nullptr;
    }
    return nullptr;
}

} // namespace quarn::graphics
