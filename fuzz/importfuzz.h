#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"

namespace quarn::fuzz {

// Broken files answer with exceptions by the thousand; a stack trace for
// each would only slow the search.
inline const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// Feeds the bytes to an importer's importStream; the errors it reports by
// exception are expected, anything else is a finding.
template <class ImporterT, class TargetT>
void importBytes(const std::uint8_t* data, std::size_t size, ImporterT& importer, TargetT& target)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    try {
        importer.importStream(input, target);
    } catch (const std::exception&) {
    }
}

} // namespace quarn::fuzz
