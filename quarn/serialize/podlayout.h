#pragma once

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

} // namespace quarn::serialize
