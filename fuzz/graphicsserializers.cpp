// Loads arbitrary bytes as a binary serialization file with the graphics
// serializers registered: vertex, index and texture-state blocks.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/graphicsserializers.h"
#include "quarn/graphics/indexbuffer.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/nullvertexbuffer.h"
#include "quarn/serialize/binaryloadtoken.h"
#include "tests/support/bufferdisplay.h"

namespace {

// Keeps buffers in memory, so their blocks are really read.
using BufferDisplay = quarn::test::BufferDisplay<quarn::graphics::NullVertexBuffer>;

bool setUp()
{
    // Malformed input is answered with exceptions by the thousand; a stack
    // trace for each would only slow the search.
    quarn::core::debug::StackTrace::enabled = false;
    auto* display = new BufferDisplay();
    quarn::graphics::Display::setInstance(display);
    quarn::graphics::serializers::registerSerializers(*display);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    quarn::serialize::BinaryLoadToken token;
    try {
        if (token.readRootType(in).empty())
            return 0;
        in.clear();
        in.seekg(0);
        quarn::reflect::Value root = token.load(in);
        if (quarn::core::RefCounted* object = root.getRefCounted()) {
            object->addReference();
            object->release();
        }
    } catch (const quarn::core::Exception&) {
        // Refused input: what the target looks for are crashes and leaks.
    }
    return 0;
}
