#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/scenario/creditsstage.h"
#include "apps/pebblewick/stage/stage.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/visuals/text.h"

namespace quarn::pebblewick {

// The scrolling credits. The stage script lays them out through the entry
// operations; every text or picture becomes a task on the stage's scheduler
// that, when due, puts the entry just below the bottom of the screen,
// scrolling up at a constant speed. Entries that have left the screen at the
// top are removed. The fonts, rails and speed follow the display mode at
// construction.
class Credits : public Stage, public CreditsStage
{
public:
    static constexpr const char* NAME = "credits";
    static constexpr const char* SCRIPT = "08credits.lua";
    static constexpr const char* FONT_FILE = "pebblewick_officialfont.ttf";
    static constexpr const char* SONG = "music.tape_06";
    static constexpr const char* UNDERLINE = "textures.credits.underline";
    static constexpr const char* BACKDROP = "textures.credits.black";

    Credits();
    ~Credits() override;

    // The text colour the credits set for their texts; restored at deinit.
    static quarn::graphics::Color textColor() { return quarn::graphics::Color(5.0f, 5.0f, 5.0f, 1.0f); }

    // The stage's, then the GUI's default text colour it changed goes back.
    void deinit() override;
    // The credits time from 0, the stage's content, the pixel camera, the
    // text colour, and the music over the running level or a black
    // backdrop.
    void initContent() override;
    // The stage's, then every entry wholly above the top edge goes.
    void update(double time, double step) override;

    // ---- layout for the script ----
    void addTime(float seconds) { m_creditsTime += seconds; }
    void resetCreditsTime() { m_creditsTime = 0.0f; }
    void addRegardsName(const std::string& name) { m_regardsNames.push_back(name); }
    void showText(const std::string& text, float x, quarn::graphics::Font* font,
                  quarn::visuals::Text::Alignment alignment);
    void showImage(const std::string& key, float width, float height, float x);
    void createHeading(const std::string& text);
    void createFenwyrEntry(const std::string& first, const std::string& second, const std::string& key,
                           float x);
    void createFreelancerEntry(const std::string& first, const std::string& second);
    void createMusicEntry(const std::string& title, const std::string& line);
    void createTesterEntry(const std::string& left, const std::string& centre, const std::string& right);
    void createSpecialThanks(const std::string& text);
    void createRegardsEntry(const std::string& text);
    void returnToIntro();

    // Removes every child of the scene root with a visual whose world
    // bounding box lies wholly above y = 0.
    void removeEntriesAboveTop();

    // ---- what the entries ask ----
    quarn::objects::Node* getCreditsRoot() override { return getScene(); }
    float getCreditsHeight() const override { return m_displayHeight; }
    float getCreditsScrollSpeed() const override { return m_scrollSpeed; }

    float getLeftRail() const { return m_leftRail; }
    float getCenterRail() const { return m_centerRail; }
    float getRightRail() const { return m_rightRail; }
    float getTextScale() const { return m_textScale; }
    float getScrollSpeed() const { return m_scrollSpeed; }
    float getCreditsTime() const { return m_creditsTime; }
    float getDisplayWidth() const { return m_displayWidth; }
    float getDisplayHeight() const { return m_displayHeight; }
    quarn::graphics::Font* getSmallFont() const { return m_smallFont.get(); }
    quarn::graphics::Font* getNormalFont() const { return m_normalFont.get(); }
    quarn::graphics::Font* getBigFont() const { return m_largeFont.get(); }
    const std::vector<std::string>& getRegardsNames() const { return m_regardsNames; }

private:
    // The font file at the size; without it the built-in font's glyphs
    // under that size, so the layout keeps its measures.
    static quarn::graphics::FontRefPtr loadFont(std::uint32_t size);
    void addBackdrop();

    quarn::graphics::FontRefPtr m_smallFont;
    quarn::graphics::FontRefPtr m_normalFont;
    quarn::graphics::FontRefPtr m_largeFont;
    float m_leftRail = 0.0f;
    float m_centerRail = 0.0f;
    float m_rightRail = 0.0f;
    float m_textScale = 0.0f;
    float m_scrollSpeed = 0.0f;
    float m_creditsTime = 0.0f;
    std::vector<std::string> m_regardsNames;
    float m_displayWidth = 0.0f;
    float m_displayHeight = 0.0f;
    // The GUI's default text colour before the credits changed it.
    bool m_textColorChanged = false;
    quarn::graphics::Color m_previousTextColor;
};

using CreditsRefPtr = quarn::core::RefPtr<Credits>;

} // namespace quarn::pebblewick
