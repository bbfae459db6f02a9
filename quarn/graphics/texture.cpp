/*
 * Fills a pixel buffer from files, assets or memory and answers single-pixel reads from it. The
 * file loaders first look for a registered texture with contents, then decode into an image, pass
 * it to loadFromBuffer and register the result. Contents arriving through create, copyFrom or an
 * assign from a loaded texture end in contentsChanged, which marks the texture loaded and makes
 * the display bind again. The logical format in m_format may differ from the stored one, so
 * getPixel scales coordinates between the two.
 */
#include "quarn/graphics/texture.h"

#include <sstream>

#include "quarn/assets/assetmanager.h"
#include "quarn/assets/importer.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texturedecodes.h"
#include "quarn/io/ioexception.h"

namespace quarn::graphics {

namespace {

// Rounds towards minus infinity, so that negative coordinates land in the
// buffer like positive ones.
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    // Division truncates towards zero, so an inexact quotient of operands with opposite signs
    // needs one step down: -1 / 4 gives 0 and becomes -1, while -8 / 4 is exact and stays -2.
    std::int64_t quotient = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --quotient;
    return quotient;
}

std::int64_t wrap(std::int64_t value, std::int64_t size)
{
    // The remainder takes the sign of value, so -1 % 4 is -1 and becomes 3. The size must not be
    // zero; getPixel returns early in that case.
    const std::int64_t rest = value % size;
    return rest < 0 ? rest + size : rest;
}

std::int32_t formatClassOf(const PixelFormat& format)
{
    if (format == PixelFormat::RGB888)
        return 0;
    if (format == PixelFormat::RGBA8888)
        return 1;
    return 2;
}

// A registered texture that already holds contents, else null.
Texture* registeredWithContents(const std::string& name)
{
    Texture* texture = quarn::assets::ResourceManager::instance().getResourceAs<Texture>(name);
    if (texture && texture->getPixelBuffer()->getFormat().getByteSize() != 0)
        return texture;
    return nullptr;
}

} // namespace

const quarn::core::Identifier Texture::RESOURCE_ID("texture");

Texture::Texture() : Texture(Display::instance()) {}

Texture::Texture(Display& display) : Texture(display, DisplayBufferUsageContainer::USAGE_STATIC) {}

Texture::Texture(Display& display, DisplayBufferUsageContainer::Usage usage) : m_display(&display)
{
    // A display without pixel buffers of its own (the null display) leaves
    // the image in system memory.
    setPixelBuffer(display.createPixelBuffer(usage));
}

Texture::Texture(PixelBuffer* buffer) : m_display(&Display::instance())
{
    setPixelBuffer(buffer);
    if (m_pixelBuffer->getFormat().getByteSize() != 0) {
        // The buffer's layout is the logical size, as for any other contents.
        m_format = m_pixelBuffer->getFormat();
        // The format class keeps its initial 2 here, so getPixel converts from the buffer's own
        // format.
        setLoaded();
    }
}

Texture::Texture(const Texture& other)
    : PixelBufferResource(other), PixelSource(other), quarn::core::Updateable(other), m_display(other.m_display),
      m_formatClass(other.m_formatClass)
{
}

Texture::~Texture() = default;

void Texture::assign(const Texture& other)
{
    if (&other == this)
        return;
    setSourceAsset(other.getSourceAsset());
    setPixelBuffer(other.getPixelBuffer());
    m_format = other.m_format;
    // The display must be taken over before contentsChanged, which compares it with the singleton
    // to decide whether cached states are cleared.
    m_display = other.m_display;
    m_formatClass = other.m_formatClass;
    if (other.isLoaded())
        contentsChanged();
}

std::string Texture::toString() const
{
    std::ostringstream text;
    const std::string name = Resource::toString();
    if (name.empty())
        text << static_cast<const void*>(this);
    else
        text << name;
    text << " (" << m_pixelBuffer->getFormat().toString() << ")";
    return text.str();
}

void Texture::create(const PixelBufferFormat& format, std::uint32_t flags)
{
    // The buffer goes first: if its create throws, the logical format and class keep their old
    // values and no new contents are signalled.
    m_pixelBuffer->create(format, flags);
    m_formatClass = formatClassOf(format);
    m_format = format;
    contentsChanged();
}

void Texture::create(std::int32_t width, std::int32_t height, const PixelFormat& format, std::uint32_t flags)
{
    // Checked before the casts, which would turn -1 into 4294967295. Zero passes.
    if (width < 0 || height < 0)
        QUARN_THROW(GraphicsException, "Invalid texture size " + std::to_string(width) + "x" +
                                           std::to_string(height));
    create(PixelBufferFormat(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), format), flags);
}

void Texture::copyFrom(const PixelBuffer& source, std::uint32_t flags)
{
    m_pixelBuffer->copyFrom(source, flags);
    // The logical size follows the source, whatever the buffer stores, so callers keep addressing
    // pixels in the source's coordinates.
    m_format = source.getFormat();
    contentsChanged();
}

PixelBuffer::Pixel Texture::getPixel(std::int64_t x, std::int64_t y) const
{
    const PixelBuffer& buffer = *m_pixelBuffer;
    const std::int64_t storedWidth = buffer.getWidth();
    const std::int64_t storedHeight = buffer.getHeight();
    const std::int64_t width = m_format.getWidth();
    const std::int64_t height = m_format.getHeight();
    // Besides catching a buffer without storage, this keeps zero out of the divisions and
    // remainders below.
    if (storedWidth == 0 || storedHeight == 0 || width == 0 || height == 0 || !buffer.created())
        return {0, 0, 0, 0};

    // Scaled from logical to stored size, then wrapped. With 100 logical and 128 stored columns, x
    // = 50 reads column 64; x = -1 gives -128 / 100, floored to -2 and wrapped to 126, the same
    // column as x = 99.
    const std::int64_t column = wrap(floorDivide(x * storedWidth, width), storedWidth);
    const std::int64_t row = wrap(floorDivide(y * storedHeight, height), storedHeight);
    const PixelBufferFormat& stored = buffer.getFormat();
    // Held until the return, since pixel points into the locked memory.
    const PixelBuffer::ReadLock lock(buffer);
    const std::uint8_t* pixel =
        lock.bytes() + row * stored.getRowBytes() + column * std::int64_t(stored.getBytesPerPixel());
    switch (m_formatClass) {
    case 0:
        return {pixel[0], pixel[1], pixel[2], 0xFF};
    case 1:
        return {pixel[0], pixel[1], pixel[2], pixel[3]};
    default: {
        PixelBuffer::Pixel rgba{0, 0, 0, 0xFF};
        PixelFormat::convertToPixel(stored, pixel, rgba.data(), &buffer.getPalette());
        return rgba;
    }
    }
}

std::uint32_t Texture::getPixelValue(std::int32_t x, std::int32_t y) const
{
    const PixelBuffer::Pixel p = getPixel(x, y);
    // Widened before shifting, as 255 << 24 would not fit a signed 32-bit int. {1, 2, 3, 255}
    // gives 0xFF030201.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

TextureRefPtr Texture::loadFromFileWithFlags(const std::string& fileName, std::uint32_t flags)
{
    // A texture found here or by path is returned as it is, so the flags take effect only when a
    // new texture is made.
    if (Texture* known = registeredWithContents(fileName))
        return known;
    quarn::assets::AssetRefPtr asset = quarn::assets::AssetManager::instanceMutable().openFile(fileName);
    if (!asset)
        QUARN_THROW(quarn::io::FileNotFoundException, fileName);
    // The same file under another name; an empty placeholder under the path
    // is passed over like one under the name, or the load would answer a
    // texture without pixels for a file that has them.
    if (Texture* byPath = registeredWithContents(asset->getDescription().getPath()))
        return byPath;

    ImageRefPtr image(new Image);
    quarn::assets::Importer::importFromAsset(asset.get(), image.get());
    TextureRefPtr texture = loadFromBuffer(*image, fileName, flags);
    texture->setSourceAsset(asset.get());
    // Reached only when decoding and copying have not thrown, so a failed load registers nothing
    // under the name.
    quarn::assets::ResourceManager::instance().registerResource(fileName, texture.get());
    return texture;
}

TextureRefPtr Texture::loadFromFile(const std::string& fileName) { return loadFromFileWithFlags(fileName, 0); }

TextureRefPtr Texture::tryLoadFromFile(const std::string& fileName)
{
    try {
        return loadFromFileWithFlags(fileName, 0);
    } catch (const std::exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << " (" << fileName << ")" << std::endl;
        return nullptr;
    }
}

TextureRefPtr Texture::loadFromBuffer(const PixelBuffer& buffer, const std::string& name, std::uint32_t flags)
{
    if (Texture* known = registeredWithContents(name))
        return known;
    try {
        TextureRefPtr texture(new Texture);
        QUARN_LOG(LOG_TRACE) << "Texture '" << name << "' created" << std::endl;
        texture->copyFrom(buffer, flags);
        return texture;
    } catch (quarn::core::Exception& error) {
        QUARN_LOG(LOG_ERROR) << error.what() << " (" << name << ")" << std::endl;
        QUARN_LOG(LOG_DEBUG) << typeid(error).name() << std::endl;
        // The exception is caught by reference, so the bare throw passes on this same object with
        // the location set here.
        error.setThrowLocation("quarn::graphics::Texture::loadFromBuffer", "quarn/graphics/texture", __LINE__);
        throw;
    }
}

void Texture::loadImpl(quarn::assets::Asset& asset)
{
    // Decoded ahead, on a worker thread, while a level loads.
    if (ImageRefPtr decoded = TextureDecodes::take(*this, asset)) {
        // What importing from the asset says.
        QUARN_LOG(LOG_INFO) << "Importing asset '" << asset.getDescription().getPath() << "'" << std::endl;
        copyFrom(*decoded, 0);
        return;
    }
    // No decoded image was waiting, so the asset is decoded now, on the calling thread. Both paths
    // end in copyFrom, which marks the texture loaded.
    ImageRefPtr image(new Image);
    quarn::assets::Importer::importFromAsset(&asset, image.get());
    copyFrom(*image, 0);
}

void Texture::contentsChanged()
{
    setLoaded();
    // Only the display that is still the singleton can be told; a texture
    // may outlive the display it was made on. Only the texture units bind
    // the contents, so the other kinds stay cached.
    if (Display::displayCreated() && &Display::instance() == m_display)
        m_display->renderStateCache().getCurrentStates().clearRenderState(RenderState::ID_TEXTURE);
}

} // namespace quarn::graphics
