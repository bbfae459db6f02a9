#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/io/iffparser.h"

namespace {

// Malformed input answers with exceptions by the thousand; capturing a stack
// trace for each would slow the search without telling anything about the parser.
const bool g_stackTracesOff = (quarn::core::debug::StackTrace::enabled = false, true);

// Descends into every chunk whose id starts with an upper-case letter and
// reads up to the chunk's size (with its padding byte), so the walker meets
// nesting, handlers that read and handlers that do not.
class FuzzParser : public quarn::io::IFFParser
{
protected:
    bool handleChunk(std::istream& stream, std::uint32_t id, std::uint32_t size, std::uint32_t, bool& descend) override
    {
        char first = static_cast<char>(id & 0xFF);
        if (first >= 'A' && first <= 'Z') {
            descend = true;
            return true;
        }
        std::size_t count = (size + (size & 1)) < 64 ? size + (size & 1) : 64;
        char sink[64];
        stream.read(sink, static_cast<std::streamsize>(count));
        return first != '!';
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    FuzzParser parser;
    try {
        parser.parse(stream);
    } catch (const std::exception&) {
    }
    return 0;
}
