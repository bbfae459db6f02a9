/*
 * Holds what the three serializers share: their registration, the choice between binary and XML
 * input, the memory layouts of the raw arrays, and the reading and writing of those arrays. An
 * array goes out as a chunk with a "size" attribute followed by its elements; on the way back
 * checkedCount tests that size against the chunk before readArray allocates. The layouts describe
 * the elements as they lie in memory, so a changed record struct needs its layout changed with it.
 */
#include "apps/pebblewick/persistence/serializers.h"

#include <limits>
#include <string>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/persistentsavepoint.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/persistence/playerprofileserializer.h"
#include "apps/pebblewick/persistence/playerprogressserializer.h"
#include "apps/pebblewick/persistence/savepointserializer.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/serialize/binaryloadtoken.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/savetoken.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlloadtoken.h"

namespace quarn::pebblewick::persistence::serializers {

using quarn::reflect::TypeInfoPtr;
using quarn::serialize::PODLayout;
using quarn::serialize::Serializer;

namespace {

// Takes ownership of the serializer: it goes to the registry, or is deleted at once when the type
// already has one, so registering twice neither replaces nor leaks.
template <class T> void registerOne(Serializer* serializer)
{
    if (Serializer::getSerializer(TypeInfoPtr::of<T>()))
        delete serializer;
    else
        Serializer::registerSerializer(TypeInfoPtr::of<T>(), serializer);
}

template <class T> void unregisterOne()
{
    delete Serializer::unregisterSerializer(TypeInfoPtr::of<T>());
}

} // namespace

namespace {

// True when the stream holds the token's form; the stream is back at its
// start either way.
bool recognises(quarn::serialize::LoadToken& token, std::istream& in, std::istream::pos_type start)
{
    // Being unable to parse the root type counts as a plain no, whether the token throws or
    // returns an empty name, so the caller can try the next form.
    bool recognised = false;
    try {
        recognised = !token.readRootType(in).empty();
    } catch (const std::exception&) {
        recognised = false;
    }
    // The probe may have run into the end or failed; seekg does nothing while the fail bit is set,
    // so the state is cleared first.
    in.clear();
    in.seekg(start);
    return recognised;
}

} // namespace

quarn::reflect::Value loadProfileStream(std::istream& in)
{
    // Both probes and the final load begin at this position, not at zero, so a profile may start
    // in the middle of a stream.
    const std::istream::pos_type start = in.tellg();
    quarn::serialize::BinaryLoadToken binary;
    if (recognises(binary, in, start))
        return binary.load(in);
    quarn::serialize::XMLLoadToken xml;
    if (recognises(xml, in, start))
        return xml.load(in);
    QUARN_THROW(quarn::io::ContentException, "Could not recognize file contents!");
}

void registerSerializers()
{
    registerOne<pellix::PlayerProgress>(new PlayerProgressSerializer);
    registerOne<PlayerProfile>(new PlayerProfileSerializer);
    registerOne<PersistentSavePoint>(new SavePointSerializer);
}

void unregisterSerializers()
{
    unregisterOne<pellix::PlayerProgress>();
    unregisterOne<PlayerProfile>();
    unregisterOne<PersistentSavePoint>();
}

const PODLayout& signedIntLayout()
{
    using namespace quarn::serialize;
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const PODLayout layout = makePODLayout({POD_SIGNED, 1, 32});
    return layout;
}

const PODLayout& unsignedIntLayout()
{
    using namespace quarn::serialize;
    static const PODLayout layout = makePODLayout({POD_UNSIGNED, 1, 32});
    return layout;
}

const PODLayout& itemRecordLayout()
{
    using namespace quarn::serialize;
    // Three 32-bit integers take 12 bytes; the 4 bytes of padding put the 64-bit field at offset
    // 16, which makes 24 bytes per record.
    static const PODLayout layout = makePODLayout({POD_SIGNED, 3, 32, POD_PADDING, 1, 32, POD_UNSIGNED, 1, 64});
    return layout;
}

const PODLayout& highScoreLayout()
{
    using namespace quarn::serialize;
    // The order follows the record's memory: 24 bytes of 64-bit fields, eight signed integers up
    // to 56, one unsigned up to 60, and padding that rounds the record to 64 so that the next one
    // starts aligned.
    static const PODLayout layout = makePODLayout({POD_UNSIGNED, 1, 64, POD_FLOAT, 1, 64, POD_FLOAT, 1, 64,
                                                   POD_SIGNED, 1, 32, POD_SIGNED, 1, 32, POD_SIGNED, 1, 32,
                                                   POD_SIGNED, 1, 32, POD_SIGNED, 1, 32, POD_SIGNED, 1, 32,
                                                   POD_SIGNED, 1, 32, POD_SIGNED, 1, 32, POD_UNSIGNED, 1, 32,
                                                   POD_PADDING, 1, 32});
    return layout;
}

void writeArray(std::ostream& out, quarn::serialize::SaveToken& token, const char* name, const void* data,
                std::size_t count, const PODLayout& layout)
{
    if (count == 0)
        return;
    // Checked before the chunk is opened, because "size" is stored in 32 bits and a larger count
    // would be cut off silently.
    if (count > std::numeric_limits<std::uint32_t>::max())
        QUARN_THROW(quarn::io::ContentException, std::string("Too many elements for chunk '") + name + "'");
    const quarn::serialize::Chunk::Attribute attributes[] = {{"size", static_cast<std::uint32_t>(count)}};
    quarn::serialize::Chunk chunk = quarn::serialize::openChunk(attributes, 1, token, out, name);
    token.writePOD(out, data, static_cast<unsigned>(count), layout);
    token.closeChunk(out, chunk);
}

std::uint32_t checkedCount(std::istream& in, quarn::serialize::LoadToken& token,
                           const quarn::serialize::Chunk& chunk, const PODLayout& layout)
{
    const quarn::serialize::Chunk::Attribute* size = chunk.findAttribute("size");
    if (!size)
        return 0;
    std::uint64_t count = size->number;
    if (size->kind == quarn::serialize::Chunk::Attribute::KIND_TEXT) {
        const std::string& text = size->text;
        std::size_t used = 0;
        try {
            // The stoull function accepts a minus sign and wraps "-1" to a huge number, so text
            // with one is never parsed; used stays 0 and the check below throws. Empty or
            // non-numeric text ends there too, through the exception.
            count = text.find('-') == std::string::npos ? std::stoull(text, &used) : 0;
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || count > std::numeric_limits<std::uint32_t>::max())
            QUARN_THROW(quarn::io::ContentException,
                        std::string("Invalid size of chunk '") + chunk.name + "': " + text);
    }
    // With room for 10 elements, a size of 1000 throws here, before any memory is reserved for it.
    if (count > token.podCapacity(in, layout))
        QUARN_THROW(quarn::io::ContentException, std::string("Chunk '") + chunk.name + "' is shorter than its " +
                                                     std::to_string(count) + " elements");
    return static_cast<std::uint32_t>(count);
}

template <class T>
std::optional<std::vector<T>> readArray(std::istream& in, quarn::serialize::LoadToken& token,
                                        const quarn::serialize::Chunk& chunk, const PODLayout& layout)
{
    const std::uint32_t count = checkedCount(in, token, chunk, layout);
    if (count == 0)
        return std::nullopt;
    std::vector<T> elements(count, T{});
    token.readPOD(in, elements.data(), count, layout);
    return elements;
}

// The template's body is visible only in this source file, so each element type used elsewhere
// needs its instantiation here; a new one without it fails to link.
template std::optional<std::vector<std::int32_t>> readArray(std::istream&, quarn::serialize::LoadToken&,
                                                            const quarn::serialize::Chunk&, const PODLayout&);
template std::optional<std::vector<PersistentSavePoint::ItemRecord>>
readArray(std::istream&, quarn::serialize::LoadToken&, const quarn::serialize::Chunk&, const PODLayout&);
template std::optional<std::vector<HighScore>> readArray(std::istream&, quarn::serialize::LoadToken&,
                                                         const quarn::serialize::Chunk&, const PODLayout&);

} // namespace quarn::pebblewick::persistence::serializers
