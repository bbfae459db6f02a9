#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn::serialize {

// One element of an array of plain records: byte 0 is the number of
// components, then (kind, count, bits) per component.
using PODLayout = std::basic_string<std::uint8_t>;

enum PODKind : std::uint8_t
{
    POD_UNSIGNED = 0,
    POD_SIGNED = 1,
    POD_FLOAT = 2,
    POD_PADDING = 3
};

PODLayout makePODLayout(std::initializer_list<std::uint8_t> triples);
unsigned getPODSize(const PODLayout& layout);
// The layout of a link: one unsigned 32-bit integer.
const PODLayout& linkLayout();

// Walks the components in layout order and calls
// visit.template operator()<T>(offset, values) for each, with T the C++ type
// its kind and bit width stand for and offset its byte offset in a record.
// Components of another kind or width (padding) are skipped but keep their
// place.
template <class Visit>
void forEachPODComponent(const PODLayout& layout, Visit&& visit)
{
    std::size_t offset = 0;
    const unsigned components = layout.empty() ? 0 : layout[0];
    for (unsigned c = 0; c < components && 3 + 3 * c < layout.size(); ++c) {
        const std::uint8_t kind = layout[1 + 3 * c], values = layout[2 + 3 * c], bits = layout[3 + 3 * c];
        if (kind == POD_UNSIGNED) {
            if (bits == 8) visit.template operator()<std::uint8_t>(offset, values);
            if (bits == 16) visit.template operator()<std::uint16_t>(offset, values);
            if (bits == 32) visit.template operator()<std::uint32_t>(offset, values);
            if (bits == 64) visit.template operator()<std::uint64_t>(offset, values);
        } else if (kind == POD_SIGNED) {
            if (bits == 8) visit.template operator()<std::int8_t>(offset, values);
            if (bits == 16) visit.template operator()<std::int16_t>(offset, values);
            if (bits == 32) visit.template operator()<std::int32_t>(offset, values);
            if (bits == 64) visit.template operator()<std::int64_t>(offset, values);
        } else if (kind == POD_FLOAT) {
            if (bits == 32) visit.template operator()<float>(offset, values);
            if (bits == 64) visit.template operator()<double>(offset, values);
        }
        offset += values * bits / 8u;
    }
}

} // namespace quarn::serialize
