#pragma once

#include <string>

#include "apps/pebblewick/scenario/scenarioactor.h"
#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class BubbleText;

// A speech bubble of the cutscene overlay: a background picture sized to its
// text, the text, a banner with the speaker's emotion, a hidden ">" prompt
// shown while the game waits for the player, and a tail pointing at the
// speaker. Its translation is the centre of the background, in overlay
// pixels; its controller keeps it beside the speaker and on screen.
class Bubble : public quarn::objects::Node
{
public:
    // Where the bubble sits relative to the speaker's anchor.
    enum Location {
        TOP = 0,
        TOP_RIGHT = 1,
        RIGHT = 2,
        BOTTOM_RIGHT = 3,
        BOTTOM = 4,
        BOTTOM_LEFT = 5,
        LEFT = 6,
        TOP_LEFT = 7
    };

    // The background pictures: texture size and the text size each fits.
    struct SizeClass
    {
        int textureWidth;
        int textureHeight;
        float fitWidth;
        float fitHeight;
    };
    static constexpr int SIZE_CLASS_COUNT = 9;
    static const SizeClass SIZE_CLASSES[SIZE_CLASS_COUNT];
    // The room around the text, in 1024-line pixels.
    static constexpr float MARGIN = 125.0f;
    // The row of SIZE_CLASSES whose fit is nearest the text's size; the
    // earlier row on a tie.
    static int sizeClass(float textWidth, float textHeight);
    // "textures.bubbles.bubble_" + width + "x" + height of that row.
    static std::string textureKey(int sizeClass);

    Bubble(ScenarioActor* actor, const std::wstring& text, int location, float distance, bool status,
           double duration);
    ~Bubble() override;

    // Makes the tail on first use and shows it.
    void showTail();
    // Shows the ">" that waits for the player's continue.
    void showPrompt();

    BubbleText* getText() const { return m_text.get(); }
    quarn::objects::Node* getPrompt() const { return m_prompt.get(); }
    quarn::objects::Node* getTailNode() const { return m_tailNode.get(); }
    quarn::objects::Node* getBanner() const { return m_banner.get(); }
    ScenarioActor* getActor() const { return m_actor.get(); }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    int getLocation() const { return m_location; }
    float getDistance() const { return m_distance; }
    float getBannerOffsetX() const { return m_bannerOffsetX; }
    float getBannerOffsetY() const { return m_bannerOffsetY; }
    double getDuration() const { return m_duration; }
    bool isStatus() const { return m_status; }
    int getSizeClass() const { return m_sizeClass; }

private:
    quarn::objects::NodeRefPtr m_prompt;
    quarn::core::RefPtr<BubbleText> m_text;
    quarn::objects::NodeRefPtr m_tailNode;
    ScenarioActorRefPtr m_actor;
    float m_width = 0.0f;
    float m_height = 0.0f;
    int m_location = BOTTOM_LEFT;
    float m_distance = 0.0f;
    float m_bannerOffsetX = 0.0f;
    float m_bannerOffsetY = 0.0f;
    double m_duration = 0.0;
    bool m_status = false;
    int m_sizeClass = 0;
    quarn::objects::NodeRefPtr m_banner;
};

using BubbleRefPtr = quarn::core::RefPtr<Bubble>;

} // namespace quarn::pebblewick
