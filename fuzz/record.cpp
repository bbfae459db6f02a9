// Reads arbitrary bytes as an input record file, as the input logger does
// before a replay, and walks what comes back as the replay would.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/kernel/record.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace {

bool setUp()
{
    // Malformed input is answered with exceptions by the thousand; a stack
    // trace for each would only slow the search.
    quarn::core::debug::StackTrace::enabled = false;
    quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
    return true;
}

// What the replay reads of every frame.
std::size_t use(const quarn::pebblewick::kernel::Record& record)
{
    std::size_t seen = 0;
    for (const auto& frame : record.getFrameLogs()) {
        if (!frame)
            continue;
        seen += frame->getBeginTime() < frame->getDeltaTime();
        for (const auto& input : frame->getInputStates()) {
            seen += input->getEvent().size() + static_cast<std::size_t>(input->getButton());
            if (const auto* key = input->getKeyState())
                seen += static_cast<std::size_t>(key->keyCode);
            if (const auto* mouse = input->getMouseState())
                seen += mouse->getAxisStates().size() + mouse->getButtonStates().size();
        }
        for (const auto& body : frame->getBodyStates())
            seen += static_cast<std::size_t>(body->id) + (body->position.x < body->rotation.w);
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        quarn::pebblewick::kernel::RecordRefPtr record = quarn::pebblewick::kernel::InputLogger::readRecord(in);
        volatile std::size_t sink = use(*record);
        (void)sink;
    } catch (const quarn::core::Exception&) {
        // Refused input: what the target looks for are crashes and leaks.
    }
    return 0;
}
