#include "apps/pebblewick/scenario/scenario.h"

#include <string>

namespace quarn::pebblewick {

namespace {

std::string narrow(const std::wstring& text)
{
    std::string result;
    for (wchar_t c : text)
        result += c < 128 ? static_cast<char>(c) : '?';
    return result;
}

} // namespace

void Scenario::appendTask(ScenarioTask* task)
{
    if (task)
        m_queue.emplace_back(task);
}

void Scenario::pollTasks() { record("pollTasks"); }
void Scenario::setBlocker(ScenarioTask*) { record("setBlocker"); }
void Scenario::releaseBlocker() { record("releaseBlocker"); }
void Scenario::clearScheduler(bool runOnClear) { record("clearScheduler", runOnClear); }
void Scenario::skipCutscene() { record("skipCutscene"); }

void Scenario::playCutscene(const std::string& name) { record("playCutscene", name); }

void Scenario::stopCutscene(bool keepStatusBubble)
{
    record("stopCutscene", keepStatusBubble);
    m_looping = false;
}

void Scenario::finishCutscene() { record("finishCutscene"); }
void Scenario::loadLevel(const std::string& levelName, const std::string& secondName)
{
    record("loadLevel", levelName, secondName);
}
void Scenario::freeze()
{
    record("freeze");
    m_frozen = true;
}
void Scenario::beginCutscene() { record("beginCutscene"); }
void Scenario::removeCutsceneInput() { record("removeCutsceneInput"); }

void Scenario::registerActor(ScenarioActor*) { record("registerActor"); }
void Scenario::addColor(const std::string& name, const quarn::graphics::Color&) { record("addColor", name); }
void Scenario::setBarColor(const quarn::graphics::Color&) { record("setBarColor"); }
void Scenario::startDark() { record("startDark"); }
void Scenario::startBright() { record("startBright"); }
void Scenario::showBubble(const std::string& actorName, const std::string& textKey, float spacing)
{
    record("showBubble", actorName, textKey, spacing);
}
void Scenario::showBubbleText(const std::string& actorName, const std::wstring& text, float spacing)
{
    record("showBubbleText", actorName, narrow(text), spacing);
}
void Scenario::toggleRadio() { record("toggleRadio"); }
std::wstring Scenario::randomHint()
{
    record("randomHint");
    return {};
}
void Scenario::setDialogueBubble(Bubble*) { record("setDialogueBubble"); }
void Scenario::setStatusBubble(Bubble*) { record("setStatusBubble"); }
void Scenario::hideDialogueBubble() { record("hideDialogueBubble"); }
void Scenario::hideStatusBubble() { record("hideStatusBubble"); }
void Scenario::hideFullscreenImage() { record("hideFullscreenImage"); }
void Scenario::attachController(quarn::logic::NodeController*) { record("attachController"); }
void Scenario::removeControllers() { record("removeControllers"); }
void Scenario::saveCamera(quarn::objects::Camera*) { record("saveCamera"); }
quarn::objects::Camera* Scenario::findCutsceneCamera(const std::string& name)
{
    record("findCutsceneCamera", name);
    return nullptr;
}
void Scenario::slipIntoCamera(const std::string& cameraName, float duration, bool withFov,
                              Interpolation interpolation)
{
    record("slipIntoCamera", cameraName, duration, withFov, static_cast<int>(interpolation));
}
void Scenario::setTriggersEnabled(const std::string& triggerName, bool enabled)
{
    record("setTriggersEnabled", triggerName, enabled);
}
void Scenario::disablePellixCharacterController() { record("disablePellixCharacterController"); }
Scenario::TextNode Scenario::createTextNode(const std::wstring& text, const std::string& colorName)
{
    record("createTextNode", narrow(text), colorName);
    TextNode made;
    made.node = new quarn::objects::Node();
    return made;
}

float Scenario::visibleHeight()
{
    record("visibleHeight");
    return 0.0f;
}

} // namespace quarn::pebblewick
