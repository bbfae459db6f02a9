// Speech bubble texts from untrusted bytes: every row read for its markup
// (sizes, colours, pictures, sounds, controls) and laid out, with fonts of
// known measure on a display, and a whole bubble text of several rows.
// Bytes are taken in pairs as wide characters, so that texts also hold
// characters beyond one byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/pebblewick/scenario/bubbletext.h"
#include "apps/pebblewick/scenario/bubbletextrow.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "quarn/core/debug/stacktrace.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/nulldisplay.h"

namespace {

quarn::pebblewick::Scenario* director()
{
    static quarn::pebblewick::ScenarioRefPtr scenario = [] {
        quarn::core::debug::StackTrace::enabled = false;
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
        quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
        quarn::graphics::Display::instance().resize(1024, 768);
        quarn::pebblewick::ScenarioRefPtr made(new quarn::pebblewick::Scenario(nullptr));
        for (int size : {20, 29, 36, 100})
            made->setFont(size, quarn::graphics::FontRefPtr(new quarn::graphics::Font(size)).get());
        return made;
    }();
    return scenario.get();
}

void check(float value)
{
    if (!std::isfinite(value) || value < 0.0f)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quarn::pebblewick::Scenario* scenario = director();
    std::wstring text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    // The first row alone, then the whole text row by row.
    const std::wstring row = text.substr(0, text.find(L'\n'));
    quarn::core::RefPtr<quarn::pebblewick::BubbleTextRow> parsed(new quarn::pebblewick::BubbleTextRow(row, scenario));
    check(parsed->getWidth());
    check(parsed->getHeight());
    if (parsed->currentSize() < 0 || parsed->currentSize() > 3)
        std::abort();
    quarn::core::RefPtr<quarn::pebblewick::BubbleText> whole(new quarn::pebblewick::BubbleText(text, nullptr, scenario));
    check(whole->getWidth());
    check(whole->getHeight());
    return 0;
}
