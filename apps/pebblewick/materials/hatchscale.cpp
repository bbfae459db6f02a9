/*
 * Fits the texture coordinates of a node's mesh to its size, so that a larger object repeats the
 * hatch pattern more often instead of stretching it. hatchScaleFactor derives the factor from the
 * extent and the setting, and applyHatchScale multiplies it into the vertex buffer in place.
 * Nothing records that a buffer was scaled, so a second call scales again: a factor of 1.5 applied
 * twice gives 2.25. Only the node's own visual is treated, not its children.
 */
#include "apps/pebblewick/materials/hatchscale.h"

#include <algorithm>
#include <cstring>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/vertexattribute.h"
#include "quarn/graphics/vertexbuffer.h"
#include "quarn/graphics/vertexiterator.h"
#include "quarn/math/vector.h"
#include "quarn/objects/node.h"
#include "quarn/objects/visual.h"

namespace quarn::pebblewick {

float hatchScaleFactor(quarn::objects::Node& node)
{
    return hatchScaleFactor(node, kernel::Settings::registryMutable());
}

float hatchScaleFactor(quarn::objects::Node& node, const settings::SettingsRegistry& settings)
{
    quarn::objects::Visual* visual = node.getVisual();
    if (!visual)
        return 1.0f;
    const float scale = settings.getFloatValue("hatch.scale");
    // Dividing by a missing (0) or negative scale would make the texture
    // coordinates infinite or mirrored.
    if (!(scale > 0.0f)) {
        QUARN_LOG(LOG_WARNING) << "hatch.scale is " << (settings.hasValue("hatch.scale") ? "not positive" : "missing")
                               << "; hatch texture coordinates stay as they are" << std::endl;
        return 1.0f;
    }
    quarn::math::Vector minimum;
    quarn::math::Vector maximum;
    visual->getExtent(minimum, maximum);
    const float largest = std::max({maximum.x - minimum.x, maximum.y - minimum.y, maximum.z - minimum.z});
    // With extents of 300, 40 and 120 and a scale of 2, the factor is 300 / 2 * 0.01 = 1.5.
    return largest / scale * 0.01f;
}

void applyHatchScale(quarn::objects::Node& node)
{
    applyHatchScale(node, kernel::Settings::registryMutable());
}

void applyHatchScale(quarn::objects::Node& node, const settings::SettingsRegistry& settings)
{
    quarn::objects::Visual* visual = node.getVisual();
    if (!visual)
        return;
    const float factor = hatchScaleFactor(node, settings);
    quarn::graphics::VertexBuffer* buffer = visual->getVertexBuffer();
    // A factor of exactly 1 changes nothing and is also what the fallbacks return, so the buffer
    // is not locked for it.
    if (factor == 1.0f || !buffer)
        return;
    const quarn::graphics::VertexAttribute* uv = buffer->getFormat().findAttribute(
        quarn::graphics::VertexFormat::textureCoordinateAttribute(0));
    // The loop below reads and writes two floats per vertex, so any other layout must be turned
    // away first.
    if (!uv || uv->getSize() < 2 || uv->getType() != quarn::graphics::VertexAttribute::TYPE_FLOAT)
        return;
    quarn::graphics::VertexIterator vertex(*buffer, quarn::core::BufferBase::LOCK_READ_WRITE);
    for (; !vertex.atEnd(); vertex.next()) {
        std::uint8_t* bytes = vertex.slot(quarn::graphics::VertexFormat::SLOT_TEXTURE_COORD0);
        if (!bytes)
            return;
        float coordinates[2];
        // Copying the bytes avoids assuming that the slot is aligned for a float.
        std::memcpy(coordinates, bytes, sizeof coordinates);
        coordinates[0] *= factor;
        coordinates[1] *= factor;
        std::memcpy(bytes, coordinates, sizeof coordinates);
    }
}

} // namespace quarn::pebblewick
