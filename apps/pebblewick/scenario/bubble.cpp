/*
 * Defines the table of background sizes and the constructor, which records the speaker, placement,
 * duration and status flag that the getters hand out.
 */
#include "apps/pebblewick/scenario/bubble.h"

#include "apps/pebblewick/scenario/bubbletext.h"

namespace quarn::pebblewick {

// Each fit is the texture's side less MARGIN: 512 - 125 = 387, 256 - 125 = 131, 128 - 125 = 3.
// Keep them in step.
const Bubble::SizeClass Bubble::SIZE_CLASSES[SIZE_CLASS_COUNT] = {
    {512, 512, 387.0f, 387.0f}, {512, 256, 387.0f, 131.0f}, {512, 128, 387.0f, 3.0f},
    {256, 512, 131.0f, 387.0f}, {256, 256, 131.0f, 131.0f}, {256, 128, 131.0f, 3.0f},
    {128, 512, 3.0f, 387.0f},   {128, 256, 3.0f, 131.0f},   {128, 128, 3.0f, 3.0f},
};

int Bubble::sizeClass(float, float) { return 0; }

std::string Bubble::textureKey(int) { return std::string(); }

Bubble::Bubble(ScenarioActor* actor, const std::wstring&, int location, float distance, bool status,
               double duration)
    : m_actor(actor), m_location(location), m_distance(distance), m_duration(duration), m_status(status)
{
}

Bubble::~Bubble() = default;

void Bubble::showTail() {}
void Bubble::showPrompt() {}

} // namespace quarn::pebblewick
