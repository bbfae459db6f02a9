#pragma once

#include <string>

#include "apps/pebblewick/stage/stage.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/objects/node.h"

namespace quarn::graphics {
class Texture;
}

namespace quarn::pebblewick {

class Level;

// A flat stage shown around a level (while it loads, when it ends): an
// orthographic camera over a screen area of aspect 16:9, a font, images and
// texts placed in relative screen coordinates, and an input controller that
// reports when the player lets go of a key, a mouse button or a pad button.
class LevelScreen : public Stage
{
public:
    // The texture shown when a screen's own picture is missing.
    static constexpr const char* FALLBACK_TEXTURE = "textures.levelloadingscreen";
    static constexpr const char* FONT_FILE = "pebblewick_officialfont.ttf";
    static constexpr float ASPECT = 1.7777778f;

    explicit LevelScreen(Level* level);
    ~LevelScreen() override;

    // ---- the stage's life cycle ----
    void deinit() override;
    // The screen's own pass with an orthographic camera over its scene; the
    // stage script's renderer function is not called.
    void initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script) override;
    // The stage's, then the screen area, the font and the input controller.
    void initLevel(const std::string& scriptFilename) override;
    void loadStep() override {}
    void finishLoading() override {}
    // The stage's update, then the statistics hand on what they collected.
    void update(double time, double step) override;
    // The player released a key or a button; nothing here.
    virtual void onContinue() {}

    // ---- building the screen ----
    // The smallest 16:9 rectangle covering the display, centred on it.
    void computeScreenArea();
    // The screen font at a size after the display height; the built-in font
    // when the font file cannot be read.
    void loadFont();
    // A unit quad at depth -100 showing the texture, or the fallback
    // texture; null when neither exists.
    quarn::objects::NodeRefPtr createImageNode(const std::string& key);
    // The picture under the key. A screen shown while a level loads loads
    // its pictures as it comes up, without the late-load warning: it shows
    // before the loading passes can reach them.
    quarn::graphics::Texture* screenTexture(const std::string& key) const;
    // Scaled over the screen area and added to the scene root; null when
    // there is no picture.
    quarn::objects::Node* addCenteredImage(const std::string& key);
    // The same over the whole display.
    quarn::objects::Node* addFullScreenImage(const std::string& key);
    // A left-aligned text at relative screen coordinates (0 to 1 from the
    // top-left corner) on a new node under the scene root.
    quarn::gui::GuiTextRefPtr addText(float x, float y, const std::wstring& text, quarn::graphics::Font* font,
                                      const quarn::graphics::Color& color);

    Level* getLevel() const { return m_level; }
    float getScreenWidth() const { return m_screenWidth; }
    float getScreenHeight() const { return m_screenHeight; }
    quarn::graphics::Font* getFont() const { return m_font.get(); }

    // The text as the GUI's text visuals take it.
    static std::u16string toGuiText(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
    // The node that carries a text made by addText; null when the text is
    // on no node of the scene root.
    quarn::objects::Node* findTextNode(const quarn::gui::GuiText* text) const;
    // Moves the text's node so the text is centred horizontally on the screen.
    void centerHorizontally(quarn::objects::Node& node, quarn::gui::GuiText& text) const;

protected:
    // For the screens that derive: the stage under another name.
    LevelScreen(Level* level, const std::string& name);

    // A font file that cannot be read gives the built-in font.
    static quarn::graphics::FontRefPtr loadFontOrDefault(std::uint32_t size);

    // Set by the logo and loading screens.
    bool m_shownWhileLoading = false;

private:
    quarn::objects::Node* addScaledImage(const std::string& key, float width, float height);

    Level* m_level;
    float m_screenWidth = 1.0f;
    float m_screenHeight = 1.0f;
    quarn::graphics::FontRefPtr m_font;
};

using LevelScreenRefPtr = quarn::core::RefPtr<LevelScreen>;

} // namespace quarn::pebblewick
