/*
 * Saves a keyframer's spline as a chunk of fixed-size key records beside what the default
 * serializer writes, and rebuilds the spline from it. Saving flattens each control point into a
 * record; count, dimension and loop mode travel as chunk attributes. Loading checks those
 * attributes, reads the records in one block and adds them one by one to a fresh spline, which
 * replaces the keyframer's only once every key has been accepted. Record, layout and the two
 * conversion functions must change together.
 */
#include "quarn/animate/keyframerserializer.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "quarn/graphics/graphicsserializers.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/animate/keyframer.h"
#include "quarn/math/spline.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/podlayout.h"
#include "quarn/serialize/savetoken.h"

namespace quarn::animate {

namespace {

using quarn::math::ControlPoint;
using quarn::math::Spline;

// Written as the chunk's name and compared on loading, so changing it makes existing key chunks go
// unrecognised.
const char* const KEYS = "keys";

// One key as stored: its time, all its values (rotation keys carry more
// than the spline's dimension), the five shape parameters and its own
// dimension. Tangents are recomputed after loading.
struct KeyRecord
{
    float time;
    float values[ControlPoint::MAX_DIMENSION];
    float tension;
    float continuity;
    float bias;
    float easeFrom;
    float easeTo;
    std::uint32_t dimension;
};

// Describes KeyRecord to the block reader and writer in field order: six floats for the time and
// the shape parameters plus the values, then one unsigned 32-bit dimension.
const quarn::serialize::PODLayout& keyLayout()
{
    using namespace quarn::serialize;
    static const PODLayout layout = makePODLayout({POD_FLOAT, 6 + ControlPoint::MAX_DIMENSION, 32, POD_UNSIGNED, 1, 32});
    return layout;
}

// Fourteen floats and one integer of 4 bytes each make 60. Padding, a new field or another
// MAX_DIMENSION would break the match between struct and stored layout, and stops the build here.
static_assert(sizeof(KeyRecord) == 60, "a stored key is 60 bytes");

KeyRecord recordOf(const ControlPoint& point)
{
    KeyRecord record{};
    record.time = point.time;
    // All slots are copied, not just the spline's dimension, because a rotation key keeps its
    // angle and axis behind the quaternion.
    std::copy(point.values, point.values + ControlPoint::MAX_DIMENSION, record.values);
    record.tension = point.tension;
    record.continuity = point.continuity;
    record.bias = point.bias;
    record.easeFrom = point.easeFrom;
    record.easeTo = point.easeTo;
    record.dimension = static_cast<std::uint32_t>(point.dimension);
    return record;
}

// Rebuilds one key: inserts it by time, then restores what the insertion does not take, including
// values beyond the spline's dimension. Throws on a record it cannot accept.
void addKey(Spline& spline, const KeyRecord& record)
{
    // A NaN equals nothing, itself included, so it could be neither sorted nor found again by the
    // search below.
    if (!std::isfinite(record.time))
        QUARN_THROW(quarn::io::ContentException, "Spline key without a finite time");
    // The field is unsigned, so a negative dimension arrives as a huge number and is refused here
    // too, before the narrowing to 16 bits.
    if (record.dimension > ControlPoint::MAX_DIMENSION)
        QUARN_THROW(quarn::io::ContentException, "Spline key of dimension " + std::to_string(record.dimension));
    spline.addControlPoint(record.time, record.values);
    // Keys are stored in time order, so the new one is the last of its time.
    const auto& points = spline.getControlPoints();
    std::size_t index = points.size() - 1;
    // Steps back over keys of later times, which stored order does not produce but a file might
    // contain.
    while (index > 0 && points[index].time != record.time)
        --index;
    ControlPoint& point = spline.editControlPoint(index);
    std::copy(record.values, record.values + ControlPoint::MAX_DIMENSION, point.values);
    point.tension = record.tension;
    point.continuity = record.continuity;
    point.bias = record.bias;
    point.easeFrom = record.easeFrom;
    point.easeTo = record.easeTo;
    point.dimension = static_cast<std::int16_t>(record.dimension);
}

} // namespace

void KeyframerSerializer::serializeImpl(std::ostream& out, const quarn::reflect::Value& value,
                                        quarn::serialize::SaveToken& token, quarn::serialize::Chunk& valueChunk)
{
    // The default serializer writes its part first; the key chunk follows it.
    DefaultSerializer::serializeImpl(out, value, token, valueChunk);
    const Keyframer* keyframer = value.getPointer<const Keyframer>();
    if (!keyframer)
        return;
    const Spline& spline = keyframer->getSpline();
    std::vector<KeyRecord> records;
    records.reserve(spline.getControlPoints().size());
    for (const ControlPoint& point : spline.getControlPoints())
        records.push_back(recordOf(point));
    const quarn::serialize::Chunk::Attribute attributes[] = {
        {"count", static_cast<std::uint32_t>(records.size())},
        {"dimension", static_cast<std::uint32_t>(spline.getDimension())},
        {"loop", static_cast<std::uint32_t>(spline.getLoop())},
    };
    quarn::serialize::Chunk chunk = quarn::serialize::openChunk(attributes, 3, token, out, KEYS);
    // An empty vector may return a null data pointer, so a dummy record supplies a valid address
    // for a count of zero.
    const KeyRecord none{};
    token.writePOD(out, records.empty() ? &none : records.data(), static_cast<unsigned>(records.size()),
                   keyLayout());
    token.closeChunk(out, chunk);
}

void KeyframerSerializer::loadChunk(std::istream& in, quarn::reflect::Value& value,
                                    quarn::serialize::LoadToken& token, const quarn::serialize::Chunk& chunk)
{
    // Chunks of other names are left unread.
    if (std::string_view(chunk.name) != KEYS)
        return;
    Keyframer* target = value.getPointer<Keyframer>();
    if (!target)
        return;
    const std::uint32_t dimension = quarn::graphics::serializers::readCountAttribute(chunk, "dimension");
    // The upper bound also protects the insertion of keys, which takes its values from an array of
    // MAX_DIMENSION floats.
    if (dimension < 1 || dimension > ControlPoint::MAX_DIMENSION)
        QUARN_THROW(quarn::io::ContentException, "Spline of dimension " + std::to_string(dimension));
    const std::uint32_t loop = quarn::graphics::serializers::readCountAttribute(chunk, "loop");
    // Keeps the cast to the enum below within the known loop modes.
    if (loop > Spline::LOOP_CONTINUOUS)
        QUARN_THROW(quarn::io::ContentException, "Spline loop mode " + std::to_string(loop));
    const std::uint32_t count = quarn::graphics::serializers::readCountAttribute(chunk, "count");
    // The count comes from the stream, so it is checked against the block before memory is
    // reserved for that many records.
    quarn::graphics::serializers::checkBlock(in, token, count, keyLayout());
    std::vector<KeyRecord> records(count);
    if (count != 0)
        token.readPOD(in, records.data(), count, keyLayout());
    // Built apart from the target: if a key is refused, the exception leaves the keyframer with
    // its previous spline.
    Spline spline(static_cast<int>(dimension));
    spline.setLoop(static_cast<Spline::Loop>(loop));
    for (const KeyRecord& record : records)
        addKey(spline, record);
    target->setSpline(spline);
}

} // namespace quarn::animate
