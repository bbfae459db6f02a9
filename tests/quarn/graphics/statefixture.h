#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/renderstate.h"
#include "quarn/graphics/renderstate/renderstatelistener.h"
#include "quarn/graphics/renderstatecache.h"
#include "quarn/graphics/shader.h"

namespace quarn::graphics::test {

// Every notification, in order, with the state it named.
class CountingListener : public renderstate::RenderStateListener
{
public:
    void renderStateChanged(RenderState& state) override { told.push_back(&state); }
    std::vector<RenderState*> told;
};

// A null display as the singleton and the log captured, for tests of render
// states, shaders and materials.
class StateFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Display::destroyDisplay();
        m_display = new NullDisplay;
        Display::setInstance(m_display);
        quarn::core::Logger::instance().addSink(quarn::core::Logger::ALL_LEVELS, &m_log);
    }
    void TearDown() override
    {
        quarn::core::Logger::instance().removeSink(&m_log, quarn::core::Logger::ALL_LEVELS);
        Display::destroyDisplay();
    }

    NullDisplay& display() { return *m_display; }
    RenderStateCache& cache() { return m_display->renderStateCache(); }
    Shader& current() { return cache().getCurrentStates(); }
    std::string logText() const { return m_log.str(); }

private:
    NullDisplay* m_display = nullptr;
    std::stringbuf m_log;
};

} // namespace quarn::graphics::test
