#pragma once

#include <string>
#include <vector>

#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class Bubble;
class BubbleTextRow;

// The text of a speech bubble: its rows, split at line feeds, stacked
// downwards from the node's origin with a gap above each.
class BubbleText : public quarn::objects::Node
{
public:
    BubbleText(const std::wstring& text, Bubble* bubble);
    ~BubbleText() override;

    // Schedules the bubble's release on the level's scheduler: a status
    // bubble goes after its duration; a line that goes on by itself lets
    // the director go on after its duration; any other line shows its ">"
    // and waits for the player.
    void scheduleRelease();

    const std::vector<quarn::core::RefPtr<BubbleTextRow>>& getRows() const { return m_rows; }
    const std::wstring& getString() const { return m_string; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getSpacing() const { return m_spacing; }
    Bubble* getBubble() const { return m_bubble; }

private:
    std::vector<quarn::core::RefPtr<BubbleTextRow>> m_rows;
    std::wstring m_string;
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_spacing = 0.0f;
    Bubble* m_bubble;
};

using BubbleTextRefPtr = quarn::core::RefPtr<BubbleText>;

} // namespace quarn::pebblewick
