/*
 * Turns a level's object graph into the bytes of a cache file and back. Writing goes through
 * encode, which serializes the graph first because the header in front needs its size and
 * checksum, and writeFile, which puts the bytes on disk. Reading goes through decode, where the
 * header and checksum must pass before the loader sees a byte, and a type check then limits which
 * classes it may create. Both directions share typesFingerprint, so a cache is accepted only by a
 * build that describes its level types as the writer did.
 */
#include "apps/pebblewick/level/levelcachefile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "apps/pebblewick/level/levelserialization.h"
#include "apps/pebblewick/model/entity.h"
#include "apps/pebblewick/renderer/detaillevel.h"
#include "quarn/core/system/errnotext.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/crc32.h"
#include "quarn/io/ioexception.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/objects/submesh.h"
#include "quarn/physics/physicssurface.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/serialize/binaryloadtoken.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/memorywindow.h"
#include "quarn/serialize/serializer.h"

namespace quarn::pebblewick {

namespace {

// Appends the value's bytes as they lie in memory. Callers name T explicitly, since it fixes the
// field's width: graph.size() takes eight bytes because the header asks for a std::uint64_t.
template <class T> void put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

// Reads one value and moves the caller's pointer past it, so successive calls walk the header in
// order. It checks no bounds; the caller must have sizeof(T) bytes left. The memcpy matters
// because fields need not be aligned: the fingerprint starts at offset 12, after 8 bytes of magic
// and 4 of version.
template <class T> T take(const char*& at)
{
    T value;
    std::memcpy(&value, at, sizeof(T));
    at += sizeof(T);
    return value;
}

// What a level is made of: the classes whose objects the writer reaches from
// the entities and the level node.
const std::vector<quarn::reflect::TypeInfoPtr>& cacheBases()
{
    // Built on the first call and kept. The list decides both what decode may create and what the
    // fingerprint covers, so a registered class added here also turns away the caches written
    // before.
    static const std::vector<quarn::reflect::TypeInfoPtr> bases = {
        quarn::reflect::TypeInfoPtr::of<LevelSerialization>(),
        quarn::reflect::TypeInfoPtr::of<Entity>(),
        quarn::reflect::TypeInfoPtr::of<quarn::objects::Node>(),
        quarn::reflect::TypeInfoPtr::of<renderer::DetailLevel>(),
        quarn::reflect::TypeInfoPtr::of<quarn::objects::Mesh>(),
        quarn::reflect::TypeInfoPtr::of<quarn::objects::SubMesh>(),
        quarn::reflect::TypeInfoPtr::of<quarn::graphics::VertexBuffer>(),
        quarn::reflect::TypeInfoPtr::of<quarn::graphics::IndexBuffer>(),
        quarn::reflect::TypeInfoPtr::of<quarn::graphics::Material>(),
        quarn::reflect::TypeInfoPtr::of<quarn::graphics::RenderState>(),
        quarn::reflect::TypeInfoPtr::of<quarn::graphics::Texture>(),
        quarn::reflect::TypeInfoPtr::of<quarn::physics::PhysicsSurface>(),
    };
    return bases;
}

// FNV-1a: stable across runs and builds, unlike std::hash.
class Fingerprint
{
public:
    void add(const std::string& text)
    {
        for (unsigned char c : text)
            mix(c);
        // The closing zero byte marks where one text ends, so that "ab", "c" and "a", "bc" give
        // different hashes. It counts although the XOR with zero changes nothing, because the
        // multiplication still follows.
        mix(0);
    }
    std::uint64_t value() const { return m_hash; }

private:
    void mix(unsigned char c)
    {
        m_hash ^= c;
        m_hash *= 0x100000001B3ull;
    }
    std::uint64_t m_hash = 0xCBF29CE484222325ull;
};

// Feeds one type into the hash. The prefixes "base " and "property " keep the two kinds of entry
// apart, and a property without a type still adds its entry. Renaming a property, changing its
// type or making it read-only therefore all give another fingerprint.
void describeType(Fingerprint& print, const quarn::reflect::Type& type)
{
    print.add(type.name());
    for (const quarn::reflect::Type* base : type.bases())
        print.add("base " + base->name());
    // The property map is ordered by name.
    for (const auto& [name, property] : type.properties()) {
        print.add("property " + name);
        print.add(property->type() ? property->type()->name() : std::string());
        print.add(property->isReadOnly() ? "r" : "rw");
    }
}

// Checks the fields in the order they are stored and throws at the first that does not fit. The
// caller must supply at least HEADER_SIZE bytes: 8 + 4 + 8 + 8 + 4 = 32. The checksum is only
// handed back here; decode compares it with the graph.
void checkHeader(const char* at, std::uint64_t available, std::uint64_t& graphSize, std::uint32_t& checksum)
{
    if (std::memcmp(at, LevelCacheFile::MAGIC, sizeof LevelCacheFile::MAGIC) != 0)
        QUARN_THROW(quarn::io::ContentException, "Not a level cache file");
    at += sizeof LevelCacheFile::MAGIC;
    const auto version = take<std::uint32_t>(at);
    // The version is tested before the later fields are read, since their layout is only known for
    // this version.
    if (version != LevelCacheFile::FORMAT_VERSION)
        QUARN_THROW(quarn::io::ContentException, "Level cache format " + std::to_string(version) +
                                                     ", this build reads " +
                                                     std::to_string(LevelCacheFile::FORMAT_VERSION));
    if (take<std::uint64_t>(at) != LevelCacheFile::typesFingerprint())
        QUARN_THROW(quarn::io::ContentException,
                    "Level cache written by a build with other entity, node or mesh types");
    graphSize = take<std::uint64_t>(at);
    checksum = take<std::uint32_t>(at);
    // Equality is required, so a cut-off file and one with extra bytes at its end are both
    // refused. After this, graphSize can serve as the length of the graph in memory.
    if (graphSize != available)
        QUARN_THROW(quarn::io::ContentException, "Level cache holds " + std::to_string(available) +
                                                     " bytes of content, its " + "header names " +
                                                     std::to_string(graphSize));
}

// The number of bytes from the stream's position to its end, refused past
// what a cache may reasonably hold.
std::uint64_t restSize(std::istream& in)
{
    constexpr std::uint64_t LIMIT = std::numeric_limits<std::uint32_t>::max();
    const std::streamoff start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    // tellg gives -1 on a failed stream, and a failed seek leaves the stream's error state set, so
    // one test after both positions covers every step. A stream already at its end passes with
    // size 0.
    if (start < 0 || end < start || !in)
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
    const auto size = static_cast<std::uint64_t>(end - start);
    if (size > LIMIT)
        QUARN_THROW(quarn::io::ContentException,
                    "Level cache of " + std::to_string(size) + " bytes is too large");
    // Back to where the caller stood, as the content is read from there next.
    in.seekg(start);
    return size;
}

// Fills the whole range or throws; a short read counts as a failure. Size 0 succeeds without
// touching the stream.
void readExactly(std::istream& in, char* into, std::uint64_t size)
{
    if (size > 0 && !in.read(into, static_cast<std::streamsize>(size)))
        throw quarn::io::FileReadException(QUARN_SOURCE_POSITION);
}

// The next size bytes of the stream as a string. Read through a small
// buffer: a string sized first is filled with zeros only to be overwritten,
// a whole extra pass over fresh memory for a large cache.
std::string readString(std::istream& in, std::uint64_t size)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    // Each pass takes at most 65536 bytes: 150000 bytes arrive as 65536, 65536 and 18928. The
    // reserve above keeps the appends from reallocating.
    while (size > 0) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof chunk));
        readExactly(in, chunk, part);
        text.append(chunk, part);
        size -= part;
    }
    return text;
}

// Attaches the file name before throwing. Being noreturn, it lets writeFile go on to the rename
// only when the write succeeded.
[[noreturn]] void throwWriteFailure(const std::string& path)
{
    quarn::io::FileWriteException error(QUARN_SOURCE_POSITION);
    error.setFileName(path);
    throw error;
}

} // namespace

std::string LevelCacheFile::encode(const quarn::reflect::Value& root)
{
    std::ostringstream graph;
    quarn::serialize::BinarySaveToken token;
    quarn::serialize::Serializer::saveToStream(graph, root, token);
    // Serialization reports trouble through the stream's state, so it is tested before a header
    // can vouch for an incomplete graph.
    if (!graph)
        throw quarn::io::FileWriteException(QUARN_SOURCE_POSITION);
    std::string graphBytes = graph.str();
    return header(graphBytes) + graphBytes;
}

std::string LevelCacheFile::header(const std::string& graph)
{
    std::string bytes(MAGIC, sizeof MAGIC);
    put<std::uint32_t>(bytes, FORMAT_VERSION);
    put<std::uint64_t>(bytes, typesFingerprint());
    put<std::uint64_t>(bytes, graph.size());
    put<std::uint32_t>(bytes, quarn::io::crc32(graph.data(), graph.size()));
    return bytes;
}

void LevelCacheFile::writeFile(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".partial";
    // The temporary lies in the same folder as the target, which keeps the later rename within one
    // file system.
    std::FILE* file = std::fopen(temporary.c_str(), "wbe");
    if (!file)
        QUARN_THROW(quarn::io::FileNotWritableException, temporary);
    // On disk before it takes the cache's name, so a crash leaves the old
    // file or the whole new one.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
    // Closed whether or not the write worked, so the handle is released on the failure path too. A
    // failing close also counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(temporary.c_str());
        throwWriteFailure(temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // The error text is taken before remove, which may set errno itself.
        const std::string reason = quarn::system::errnoText(errno);
        std::remove(temporary.c_str());
        QUARN_THROW(quarn::io::IOException, "Couldn't move the level cache into place: " + reason, path);
    }
}

quarn::reflect::Value LevelCacheFile::decode(std::istream& in)
{
    // The string is a temporary that lives until the inner decode returns, as long as the view on
    // it is needed.
    return decode(readString(in, restSize(in)));
}

quarn::reflect::Value LevelCacheFile::decode(std::string_view file)
{
    if (file.size() < HEADER_SIZE)
        QUARN_THROW(quarn::io::ContentException, "Level cache shorter than its header");
    const std::string_view graph = file.substr(HEADER_SIZE);
    std::uint64_t graphSize = 0;
    std::uint32_t checksum = 0;
    checkHeader(file.data(), graph.size(), graphSize, checksum);
    // Compared before any parsing, so damaged bytes never reach the loader.
    if (quarn::io::crc32(graph.data(), graphSize) != checksum)
        QUARN_THROW(quarn::io::ContentException, "Level cache content does not match its checksum");

    // The graph is parsed where it lies, and its stream positions count
    // from its first byte.
    quarn::serialize::MemoryWindow bytes;
    bytes.view(graph);
    std::istream graphStream(&bytes);
    quarn::serialize::BinaryLoadToken token;
    if (token.readRootType(graphStream).empty())
        QUARN_THROW(quarn::io::ContentException, "Level cache content is no binary object graph");
    // Reading the root type has moved the stream, so it is rewound for load to start at the
    // graph's first byte. The error state is cleared first because a seek fails on a failed
    // stream.
    graphStream.clear();
    graphStream.seekg(0);
    // Remembers the verdict for each type, so a graph with thousands of nodes walks the base list
    // once per class. The check holds a reference to this map, which must outlive the load.
    std::unordered_map<const quarn::reflect::Type*, bool> known;
    token.setTypeCheck([&known](const quarn::reflect::Type& type) {
        auto found = known.find(&type);
        if (found == known.end())
            found = known.emplace(&type, isCacheType(type)).first;
        return found->second;
    });
    return token.load(graphStream);
}

bool LevelCacheFile::isCacheType(const quarn::reflect::Type& type)
{
    const std::vector<quarn::reflect::TypeInfoPtr>& bases = cacheBases();
    return std::any_of(bases.begin(), bases.end(),
                       [&](const quarn::reflect::TypeInfoPtr& base) { return type.isDerivedFrom(base); });
}

std::uint64_t LevelCacheFile::typesFingerprint()
{
    // Types registered later change the answer, so it is worked out again
    // when the registry has grown.
    static std::size_t countSeen = 0;
    static std::uint64_t fingerprint = 0;
    const auto& types = quarn::reflect::TypeRegistry::instance().types();
    // A registry of unchanged size gets the stored answer. A newly registered type outside the
    // cache's classes causes a fresh pass, but leaves the value as it was.
    if (countSeen == types.size() && countSeen != 0)
        return fingerprint;
    // Sorted by name, so the hash does not depend on the registry's own order. Pointer, smart
    // pointer and const forms are left out, which leaves the plain types to be described.
    std::map<std::string, const quarn::reflect::Type*> cacheTypes;
    for (const auto& [identity, type] : types) {
        if (type && !type->name().empty() && !identity.isPointer() && !identity.isSmartPointer() &&
            !identity.isConst() && isCacheType(*type))
            cacheTypes.emplace(type->name(), type);
    }
    Fingerprint print;
    for (const auto& [name, type] : cacheTypes)
        describeType(print, *type);
    countSeen = types.size();
    fingerprint = print.value();
    return fingerprint;
}

} // namespace quarn::pebblewick
