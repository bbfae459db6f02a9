#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "quarn/reflect/value.h"
#include "quarn/serialize/chunk.h"
#include "quarn/serialize/podlayout.h"

namespace quarn::serialize {
class LoadToken;
class SaveToken;
} // namespace quarn::serialize

namespace quarn::pebblewick::persistence::serializers {

// Registers one serializer for the progress, the profile and the save
// point, each only when its type has none yet.
void registerSerializers();
// Removes and deletes the three again.
void unregisterSerializers();

// Registered while it lives, also when the work in between throws.
class SerializerScope
{
public:
    SerializerScope() { registerSerializers(); }
    ~SerializerScope() { unregisterSerializers(); }
    SerializerScope(const SerializerScope&) = delete;
    SerializerScope& operator=(const SerializerScope&) = delete;
};

// Reads a profile file of either form, told apart by its content, as the
// engine's serializer does; but only the two forms a profile is written in
// are asked, which spares a look through every registered type per load.
quarn::reflect::Value loadProfileStream(std::istream& in);

const quarn::serialize::PODLayout& signedIntLayout();
const quarn::serialize::PODLayout& unsignedIntLayout();
const quarn::serialize::PODLayout& itemRecordLayout();
const quarn::serialize::PODLayout& highScoreLayout();

// A raw array chunk with its "size"; nothing at all for an empty array.
void writeArray(std::ostream& out, quarn::serialize::SaveToken& token, const char* name, const void* data,
                std::size_t count, const quarn::serialize::PODLayout& layout);

template <class T>
void writeArray(std::ostream& out, quarn::serialize::SaveToken& token, const char* name, const std::vector<T>& array,
                const quarn::serialize::PODLayout& layout)
{
    writeArray(out, token, name, array.data(), array.size(), layout);
}

// The chunk's "size", or 0 when it has none. A count the rest of the chunk
// cannot hold is a content error, so a file never sizes an allocation
// beyond its own bytes.
std::uint32_t checkedCount(std::istream& in, quarn::serialize::LoadToken& token,
                           const quarn::serialize::Chunk& chunk, const quarn::serialize::PODLayout& layout);

// The chunk's elements, or nothing for a chunk without elements.
template <class T>
std::optional<std::vector<T>> readArray(std::istream& in, quarn::serialize::LoadToken& token,
                                        const quarn::serialize::Chunk& chunk,
                                        const quarn::serialize::PODLayout& layout);

} // namespace quarn::pebblewick::persistence::serializers
