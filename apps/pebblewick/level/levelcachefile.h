#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

#include "quarn/reflect/value.h"

namespace quarn::reflect {
class Type;
}

namespace quarn::pebblewick {

// The byte form of a level cache: a fixed header, then the object graph in
// the engine's binary serialization. The header names the format, its
// version and the build of the reflected types the graph was written with,
// and holds the size and checksum of the graph, so that a cache of another
// build, a half-written or a damaged one is refused before anything is made
// from it. Reading creates only the types a level consists of.
//
// Header, little-endian: magic (8 bytes), format version (u32), types
// fingerprint (u64), graph size in bytes (u64), CRC-32 of the graph (u32).
class LevelCacheFile
{
public:
    static constexpr char MAGIC[8] = {'P', 'W', 'L', 'E', 'V', 'E', 'L', 0x1A};
    static constexpr std::uint32_t FORMAT_VERSION = 1;
    static constexpr std::size_t HEADER_SIZE = 32;

    // The whole file for the root value: header and graph.
    static std::string encode(const quarn::reflect::Value& root);
    // The header for a graph of these bytes.
    static std::string header(const std::string& graph);
    // Writes the bytes to a file beside the path and renames it into place,
    // so that the path holds either its old content or all of the new.
    static void writeFile(const std::string& path, const std::string& bytes);
    // The root value of a whole file read from the stream. Throws
    // quarn::io::ContentException when the header does not fit this build
    // or the graph is damaged or names a type a level does not consist of.
    static quarn::reflect::Value decode(std::istream& in);
    // The same for the whole file's bytes in memory, which are parsed where
    // they are and must stay unchanged until the call returns.
    static quarn::reflect::Value decode(std::string_view file);

    // Entities, scene nodes (level-of-detail nodes among them), mesh
    // visuals and what those are made of, and the root itself.
    static bool isCacheType(const quarn::reflect::Type& type);
    // A hash of the name, bases and properties of every type a cache may
    // hold: it changes whenever a build reflects those types differently.
    static std::uint64_t typesFingerprint();
};

} // namespace quarn::pebblewick
