/*
 * Registers pixel channels and formats, buffers, sources, converters, images and the importers and
 * exporters for image files. The types build on each other: a format is made of channels, a buffer
 * format extends a format, and an image extends a pixel buffer. reflectPixels runs the functions
 * so that types from this group are registered before those derived from them. The base
 * DisplayBuffer of PixelBuffer is registered with the display types instead.
 */
#include "quarn/assets/importer.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/imageimporter.h"
#include "quarn/graphics/imageexporter.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/pixelformatconverter.h"
#include "quarn/graphics/tgaimporter.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/registerenumeration.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflectors/graphics/pixelreflectors.h"
#include "quarn/reflectors/io/inaccessibledestructor.h"

namespace quarn::graphicsreflectors {

using namespace quarn::graphics;
using quarn::reflect::Reflector;

quarn::reflect::Type* reflectChannel()
{
    Reflector<Channel> reflector("quarn::graphics::Channel");
    // The three numbers are told apart by position only, as their registered names say nothing
    // about them. Bit count and shift can be read back but not changed, so another layout needs
    // another Channel.
    reflector.constructor<>()
        .constructor<std::int32_t, std::uint32_t, std::int32_t>({"parameter1", "parameter2", "parameter3"})
        .method("isValid", &Channel::isValid)
        .method("isByteAligned", &Channel::isByteAligned)
        .property("bitCount", &Channel::getBitCount)
        .property("shift", &Channel::getShift);
    // Only the enumerators listed here get a name; one added to the C++ enumeration needs an entry
    // of its own.
    quarn::reflect::registerEnumeration<Channel::Content>(
        "quarn::graphics::Channel::Content",
        {{"BLUE", Channel::BLUE}, {"GREEN", Channel::GREEN}, {"LUMINANCE", Channel::LUMINANCE}, {"RED", Channel::RED}});
    quarn::reflect::registerEnumeration<Channel::Type>("quarn::graphics::Channel::Type",
                                                       {{"TYPE_FLOAT", Channel::TYPE_FLOAT}});
    return reflector.type();
}

quarn::reflect::Type* reflectPixelFormat()
{
    // A format can be built from none, one, three or four channels; there is no form with two. The
    // ready-made formats are registered by their address and without a setter.
    return Reflector<PixelFormat>("quarn::graphics::PixelFormat")
        .constructor<>()
        .constructor<const Channel&>({"parameter1"})
        .constructor<const Channel&, const Channel&, const Channel&>({"parameter1", "parameter2", "parameter3"})
        .constructor<const Channel&, const Channel&, const Channel&, const Channel&>(
            {"parameter1", "parameter2", "parameter3", "parameter4"})
        .property("GRAYSCALE", &PixelFormat::GRAYSCALE)
        .property("RGB888", &PixelFormat::RGB888)
        .property("BGR888", &PixelFormat::BGR888)
        .property("RGBA8888", &PixelFormat::RGBA8888)
        .property("BGRA8888", &PixelFormat::BGRA8888)
        .property("ARGB8888", &PixelFormat::ARGB8888)
        .property("ABGR8888", &PixelFormat::ABGR8888)
        .property("RGBX8888", &PixelFormat::RGBX8888)
        .property("BGRX8888", &PixelFormat::BGRX8888)
        .property("XRGB8888", &PixelFormat::XRGB8888)
        .property("XBGR8888", &PixelFormat::XBGR8888)
        .type();
}

quarn::reflect::Type* reflectPixelBufferFormat()
{
    // Adds width and height to a pixel format. The first two arguments have the same type, so a
    // caller that swaps them gets no type error.
    return Reflector<PixelBufferFormat>("quarn::graphics::PixelBufferFormat")
        .base<PixelFormat>()
        .constructor<>()
        .constructor<std::uint32_t, std::uint32_t, const PixelFormat&>({"parameter1", "parameter2", "parameter3"})
        .type();
}

quarn::reflect::Type* reflectPixelBuffer()
{
    Reflector<PixelBuffer> reflector("quarn::graphics::PixelBuffer");
    // Both bases are named, so the type is found as a counted object and as a display buffer.
    // There is no constructor: a buffer comes from Display's createPixelBuffer or as an Image. Of
    // the properties only pixelFormat can be set.
    reflector.base<quarn::core::RefCounted>()
        .base<DisplayBuffer>()
        .method("created", &PixelBuffer::created)
        .property("format", &PixelBuffer::getFormat)
        .property("width", &PixelBuffer::getWidth)
        .property("height", &PixelBuffer::getHeight)
        .property("depth", &PixelBuffer::getDepth)
        .property("flags", &PixelBuffer::getFlags)
        .property("pixelFormat", &PixelBuffer::getPixelFormat, &PixelBuffer::setPixelFormat);
    quarn::reflect::registerEnumeration<PixelBuffer::Flag>(
        "quarn::graphics::PixelBuffer::Flag",
        {{"FLAG_NO_MIPMAPS", PixelBuffer::FLAG_NO_MIPMAPS}, {"FLAG_PREMULTIPLY_ALPHA", PixelBuffer::FLAG_PREMULTIPLY_ALPHA}});
    return reflector.type();
}

quarn::reflect::Type* reflectPixelSource()
{
    // Describes pixels to be read: all four properties are without setters, and no base or
    // constructor is registered.
    return Reflector<PixelSource>("quarn::graphics::PixelSource")
        .property("format", &PixelSource::getFormat)
        .property("width", &PixelSource::getWidth)
        .property("height", &PixelSource::getHeight)
        .property("depth", &PixelSource::getDepth)
        .type();
}

quarn::reflect::Type* reflectPixelFormatConverters()
{
    // The converter base is registered in passing and has no constructor; the generic converter is
    // the kind that can be created by name.
    Reflector<PixelFormatConverter>("quarn::graphics::PixelFormatConverter").base<quarn::core::RefCounted>();
    return Reflector<GenericPixelFormatConverter>("quarn::graphics::GenericPixelFormatConverter")
        .base<PixelFormatConverter>()
        .constructor<>()
        .type();
}

quarn::reflect::Type* reflectImage()
{
    Reflector<Image> reflector("quarn::graphics::Image");
    // Width, height and format come from PixelBuffer and are not repeated. The string in paths has
    // to stay equal to the method name beside it.
    reflector.base<PixelBuffer>().constructor<>().method("loadFromFile", &Image::loadFromFile)
        .annotate(quarn::reflect::ScriptAccessAnnotation::paths({"loadFromFile"}));
    // Images go with their last reference, never through reflection.
    reflector.type()->setDestructor(new quarn::ioreflectors::InaccessibleDestructor("quarn::graphics::Image"));
    return reflector.type();
}

quarn::reflect::Type* reflectImageImporters()
{
    // ImageImporter is registered just before TGAImporter so that its base is known by then.
    // Another image format would be added in the same way, with ImageImporter as base and a
    // constructor.
    Reflector<ImageImporter>("quarn::graphics::ImageImporter").base<quarn::assets::Importer>();
    return Reflector<TGAImporter>("quarn::graphics::TGAImporter").base<ImageImporter>().constructor<>().type();
}

quarn::reflect::Type* reflectImageExporter()
{
    return Reflector<ImageExporter>("quarn::graphics::ImageExporter").base<quarn::core::RefCounted>().type();
}

void reflectPixels()
{
    // Channel leads because PixelFormat's constructors take channels, PixelFormat precedes
    // PixelBufferFormat, and PixelBuffer precedes Image. Keep these pairs in order when adding a
    // type.
    reflectChannel();
    reflectPixelFormat();
    reflectPixelBufferFormat();
    reflectPixelBuffer();
    reflectPixelSource();
    reflectPixelFormatConverters();
    reflectImage();
    reflectImageImporters();
    reflectImageExporter();
}

} // namespace quarn::graphicsreflectors
