#include "apps/pebblewick/scenario/bubbletext.h"

#include <algorithm>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/bubbletextrow.h"
#include "apps/pebblewick/scenario/releasestatusbubbletask.h"
#include "apps/pebblewick/scenario/releasetask.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "quarn/graphics/display.h"

namespace quarn::pebblewick {

namespace {

// How long a line that waits for the player takes to be marked done.
constexpr double WAIT_RELEASE_DELAY = 0.01;

} // namespace

BubbleText::BubbleText(const std::wstring& text, Bubble* bubble) : BubbleText(text, bubble, ScenarioLevel::currentDirector()) {}

BubbleText::BubbleText(const std::wstring& text, Bubble* bubble, Scenario* scenario)
    : m_string(text), m_bubble(bubble)
{
    const quarn::graphics::Font* small = scenario ? scenario->getFont(20) : nullptr;
    const float displayHeight = quarn::graphics::Display::displayCreated()
                                    ? static_cast<float>(quarn::graphics::Display::instance().height())
                                    : 0.0f;
    m_spacing = displayHeight * static_cast<float>(small ? small->getSize() : 20) / 4096.0f;

    std::size_t start = 0;
    while (true) {
        const std::size_t feed = m_string.find(L'\n', start);
        const std::size_t end = feed == std::wstring::npos ? m_string.size() : feed;
        BubbleTextRowRefPtr row(new BubbleTextRow(m_string.substr(start, end - start), scenario));
        row->setTranslationXYZ(0.0f, -(m_height + m_spacing), 0.0f);
        addChild(row.get());
        m_rows.push_back(row);
        m_width = std::max(m_width, row->getWidth());
        m_height += m_spacing + row->getHeight();
        if (feed == std::wstring::npos)
            break;
        start = feed + 1;
    }
}

BubbleText::~BubbleText() = default;

void BubbleText::scheduleRelease() { scheduleRelease(ScenarioLevel::currentDirector()); }

void BubbleText::scheduleRelease(Scenario* scenario)
{
    ScenarioLevel* level = scenario ? scenario->getLevel() : nullptr;
    Scheduler* scheduler = level ? level->getDirectorScheduler() : nullptr;
    if (!scheduler || !m_bubble)
        return;
    if (m_bubble->isStatus()) {
        scheduler->addTask(new ReleaseStatusBubbleTask(scenario, m_bubble), m_bubble->getDuration());
        return;
    }
    ScenarioTask* blocker = scenario->getBlocker();
    if (blocker && blocker->isAutoRelease()) {
        scheduler->addTask(new ReleaseTask(scenario, blocker), m_bubble->getDuration());
        return;
    }
    scheduler->addTask(new ReleaseTask(scenario, blocker), WAIT_RELEASE_DELAY);
    m_bubble->showPrompt();
}

} // namespace quarn::pebblewick
