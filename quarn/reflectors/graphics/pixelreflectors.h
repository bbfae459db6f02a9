#pragma once

namespace quarn::reflect {
class Type;
}

// Registrations of pixel formats, pixel buffers, converters, images and the
// image file formats.
namespace quarn::graphicsreflectors {

quarn::reflect::Type* reflectChannel();
quarn::reflect::Type* reflectPixelFormat();
quarn::reflect::Type* reflectPixelBufferFormat();
quarn::reflect::Type* reflectPixelBuffer();
quarn::reflect::Type* reflectPixelSource();
quarn::reflect::Type* reflectPixelFormatConverters();
quarn::reflect::Type* reflectImage();
quarn::reflect::Type* reflectImageImporters();
// The base the image writers are found by.
quarn::reflect::Type* reflectImageExporter();

// All of the above, in that order.
void reflectPixels();

} // namespace quarn::graphicsreflectors
