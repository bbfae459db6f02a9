#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/archive.h"

// Malformed input answers with exceptions by the thousand; capturing a stack
// trace for each would slow the search without telling anything about the reader.
inline const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// Opens an archive over the input and reads back every record it lists.
// Exceptions are the expected answer to malformed input; crashes, leaks and
// out-of-bounds accesses are what the fuzzer looks for.
template <class Kind>
void fuzzArchive(const std::uint8_t* data, std::size_t size)
{
    std::stringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    Kind archive;
    archive.setStreamBuffer(stream.rdbuf());
    try {
        std::istream in(stream.rdbuf());
        if (!archive.buildRecords(in, archive.getRecords()))
            return;
    } catch (const std::exception&) {
        return;
    }
    for (std::size_t i = 0; i < archive.getRecords().size(); ++i) {
        try {
            auto first = archive.retrieve(static_cast<int>(i));
            auto second = archive.retrieve(static_cast<int>(i));
            if (first && second) {
                std::istream a(first.get());
                std::istream b(second.get());
                std::string left((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
                std::string right((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
                if (left != right || left.size() != archive.getRecords()[i].size)
                    std::terminate();
            }
        } catch (const std::exception&) {
        }
    }
}
