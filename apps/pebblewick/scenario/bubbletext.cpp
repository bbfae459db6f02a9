/*
 * Keeps the text and a plain, non-owning pointer to the bubble it belongs to.
 */
#include "apps/pebblewick/scenario/bubbletext.h"

namespace quarn::pebblewick {

BubbleText::BubbleText(const std::wstring& text, Bubble* bubble) : m_string(text), m_bubble(bubble) {}

BubbleText::~BubbleText() = default;

void BubbleText::scheduleRelease() {}

} // namespace quarn::pebblewick
