#pragma once

#include <cstdint>
#include <istream>

#include "quarn/serialize/podlayout.h"

namespace quarn::serialize {
class Chunk;
class LoadToken;
}

namespace quarn::graphics {

class Display;
class VertexFormat;

// The serializers of the graphics device objects: vertex and index buffers
// as blocks of data, textures by the name of their image file, texture
// states with their units, and the other render states through their
// properties, each made on the display the serializers are registered for.
namespace serializers {

// For vertex buffers, index buffers and textures, then every render state
// but the logical-blend state; a type that already has a serializer keeps it.
void registerSerializers(Display& display);
void registerRenderStateSerializers(Display& display);
// Removes and deletes the serializers these registered; one someone else
// registered for the same type stays.
void unregisterSerializers();

// The record of one vertex of the format: one member per attribute.
quarn::serialize::PODLayout vertexLayout(const VertexFormat& format);
// One index of 1, 2 or 4 bytes.
quarn::serialize::PODLayout indexLayout(std::uint32_t stride);
// The settings of one texture unit, 104 bytes.
const quarn::serialize::PODLayout& textureUnitLayout();

// A count or index attribute of a chunk read from a file; 0 when missing,
// quarn::io::ContentException when it is no unsigned 32-bit number.
std::uint32_t readCountAttribute(const quarn::serialize::Chunk& chunk, const char* name);
// Refuses (ContentException) a block of count records of the layout that
// the rest of the chunk cannot hold, before anything is allocated for it;
// answers the block's size in bytes.
std::uint32_t checkBlock(std::istream& in, quarn::serialize::LoadToken& token, std::uint32_t count,
                         const quarn::serialize::PODLayout& layout);

} // namespace serializers
} // namespace quarn::graphics
