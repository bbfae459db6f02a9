#pragma once

#include <array>
#include <string>

#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/pellix/playerprogress.h"

namespace quarn::pebblewick {

namespace persistence {
class PlayerProfile;
struct HighScore;
} // namespace persistence

// The results of a finished level: the run's time, boring stones, tapes,
// laser uses and deaths beside the best of the level's high-score record,
// the icons of the achievements unlocked in the run, and a blinking "Press a
// key". A release after the first second continues with the next stage;
// while testing or baking the screen leaves at once. Images are placed on a
// canvas of 2048 x 1152 units over the screen area, y downwards.
class LevelEndScreen : public LevelScreen
{
public:
    static constexpr int MAX_ICONS = 16;
    static constexpr float CANVAS_WIDTH = 2048.0f;
    static constexpr float CANVAS_HEIGHT = 1152.0f;
    // The span of the half angle of an icon's tilt about z, in radians: the
    // tilt lies between -10 and +10 degrees.
    static constexpr float ICON_TILT_SPAN = 0.17453294f;

    explicit LevelEndScreen(Level* level);
    ~LevelEndScreen() override;

    void deinit() override;
    void initLevel(const std::string& scriptFilename) override;
    void update(double time, double step) override;
    // After the first second: on to the next stage.
    void onContinue() override;

    // A quad of the texture, size units wide on the canvas, its aspect kept
    // and its centre at (x, y), added to the scene root. A missing texture
    // gives an untextured square.
    quarn::objects::Node* placeImage(float x, float y, float size, const std::string& key);
    // A black text shrunk to the width when wider.
    quarn::gui::GuiTextRefPtr addFittedText(quarn::graphics::Font* font, const std::wstring& text, float x, float y,
                                            float maximumWidth);
    // "value / maximum", or "---" without a maximum.
    static std::wstring formatScore(int value, int maximum);
    // The icons of the run's achievements (at most 16) in one or two rows.
    void showAchievements(const persistence::PlayerProfile* profile);
    // Neither testing nor baking.
    static bool isInteractive();

    Stage* getNextStage() const { return m_nextStage; }
    void setNextStage(Stage* stage) { m_nextStage = stage; }
    // The copy of the player's progress taken when the level ended.
    pellix::PlayerProgress& getProgress() { return *m_progress; }
    quarn::gui::GuiText* getLabel() const { return m_label.get(); }
    quarn::graphics::Font* getScoreFont() const { return m_scoreFont.get(); }
    const std::wstring& getPressText() const { return m_pressText; }
    quarn::objects::Node* getIconNode(int index) const { return m_iconNodes.at(index); }

private:
    // The record of the level in the profile; null when it holds none.
    static const persistence::HighScore* findRecord(const persistence::PlayerProfile* profile,
                                                    const std::string& levelName);
    void showScores(const persistence::HighScore& record, bool best);
    void leave();

    Stage* m_nextStage = nullptr;
    quarn::gui::GuiTextRefPtr m_label;
    pellix::PlayerProgressRefPtr m_progress;
    quarn::graphics::FontRefPtr m_scoreFont;
    std::wstring m_pressText;
    std::array<quarn::objects::Node*, MAX_ICONS> m_iconNodes{};
};

using LevelEndScreenRefPtr = quarn::core::RefPtr<LevelEndScreen>;

} // namespace quarn::pebblewick
