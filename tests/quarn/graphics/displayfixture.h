#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/reflect/reflector.h"
#include "tests/quarn/graphics/recordingdisplay.h"

namespace quarn::graphics::test {

inline const char* const RECORDING_DISPLAY = "quarn::graphics::test::RecordingDisplay";
inline const char* const OTHER_RECORDING_DISPLAY = "quarn::graphics::test::OtherRecordingDisplay";

// Registers the two recording displays once, as a back end registers its
// display so that createDisplay can make it by name.
inline void registerRecordingDisplays()
{
    static const bool done = [] {
        quarn::reflect::Reflector<RecordingDisplay>(RECORDING_DISPLAY).base<NullDisplay>().constructor<>();
        quarn::reflect::Reflector<OtherRecordingDisplay>(OTHER_RECORDING_DISPLAY)
            .base<RecordingDisplay>()
            .constructor<>();
        return true;
    }();
    (void)done;
}

// No display before and after each test; the event log and the captured
// log start empty.
class DisplayFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerRecordingDisplays();
        Display::destroyDisplay();
        events().clear();
        quarn::core::Logger::instance().addSink(quarn::core::Logger::ALL_LEVELS, &m_log);
    }
    void TearDown() override
    {
        quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::ALL_LEVELS);
        Display::destroyDisplay();
        events().clear();
    }

    std::string logText() const { return m_log.str(); }

    // A listener that outlives the test's display (which TearDown destroys).
    RecordingListener& listener(const std::string& name)
    {
        m_listeners.push_back(std::make_unique<RecordingListener>(name));
        return *m_listeners.back();
    }
    void clearLog() { m_log.str(""); }

    static RecordingDisplay& recording()
    {
        return dynamic_cast<RecordingDisplay&>(*Display::createDisplay(RECORDING_DISPLAY));
    }

    static DisplayMode mode(std::uint32_t width, std::uint32_t height)
    {
        return DisplayMode(width, height, PixelFormat::RGBA8888);
    }

private:
    std::stringbuf m_log;
    std::vector<std::unique_ptr<RecordingListener>> m_listeners;
};

} // namespace quarn::graphics::test
