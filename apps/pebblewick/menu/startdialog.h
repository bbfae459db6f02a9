#pragma once

#include <map>
#include <string>

#include "apps/pebblewick/stage/setupstage.h"
#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"
#include "quarn/modules/gui/view/window.h"

namespace quarn::pebblewick {

// The small set-up card shown before the game: resolution, quality and
// language, full screen, vertical sync and whether to show the card again,
// then start or quit. Start writes the choices into the "options" layer and
// the player's options.txt and closes the start kernel with the start flag
// set; quit only closes it.
class StartDialog : public SetupStage
{
public:
    static constexpr int WINDOW_WIDTH = 300;
    static constexpr int WINDOW_HEIGHT = 300;
    static constexpr const char* FONT_FILE = "pebblewick_officialfont.ttf";
    static constexpr unsigned FONT_SIZE = 15;

    StartDialog();
    ~StartDialog() override;

    void deinit() override;
    void initRenderer(quarn::render::Renderer* renderer, quarn::logic::Script* script) override;
    void initContent() override;

    void startButton(const quarn::gui::CommandEvent& event);
    void cancelButton(const quarn::gui::CommandEvent& event);

    // Language code to the name the list shows.
    const std::map<std::string, std::u16string>& getLanguageNames() const { return m_languageNames; }
    quarn::gui::Window* getCard() const { return m_card.get(); }
    quarn::gui::Choice* getLanguageChoice() const { return m_languageChoice.get(); }
    quarn::gui::Choice* getQualityChoice() const { return m_qualityChoice.get(); }
    quarn::gui::Choice* getResolutionChoice() const { return m_resolutionChoice.get(); }
    quarn::gui::CheckBox* getFullScreenBox() const { return m_fullScreenBox.get(); }
    quarn::gui::CheckBox* getVSyncBox() const { return m_vsyncBox.get(); }
    quarn::gui::CheckBox* getShowAgainBox() const { return m_showAgainBox.get(); }
    quarn::gui::Button* getStartButton() const { return m_startButton.get(); }
    quarn::gui::Button* getQuitButton() const { return m_quitButton.get(); }

private:
    void setUpGui();
    void addLanguageNames();
    quarn::gui::ChoiceRefPtr addChoice(const std::string& name, float x, float y);
    quarn::gui::WindowRefPtr addPicture(const std::string& name, float x, float y, float height);
    quarn::gui::CheckBoxRefPtr addCheckBox(const std::string& name, float x, float y);
    quarn::gui::ButtonRefPtr addButton(const std::string& name, float x, const std::string& method);
    void addCursor();
    void fillChoices();
    void applySettings();
    void writeResolution();

    std::map<std::string, std::u16string> m_languageNames;
    quarn::gui::WindowRefPtr m_card;
    quarn::gui::WindowRefPtr m_languageLabel;
    quarn::gui::WindowRefPtr m_languagePaperclip;
    quarn::gui::ChoiceRefPtr m_languageChoice;
    quarn::gui::WindowRefPtr m_qualityLabel;
    quarn::gui::WindowRefPtr m_qualityPaperclip;
    quarn::gui::ChoiceRefPtr m_qualityChoice;
    quarn::gui::WindowRefPtr m_resolutionLabel;
    quarn::gui::WindowRefPtr m_resolutionPaperclip;
    quarn::gui::ChoiceRefPtr m_resolutionChoice;
    quarn::gui::CheckBoxRefPtr m_fullScreenBox;
    quarn::gui::CheckBoxRefPtr m_vsyncBox;
    quarn::gui::CheckBoxRefPtr m_showAgainBox;
    quarn::gui::ButtonRefPtr m_startButton;
    quarn::gui::ButtonRefPtr m_quitButton;
};

using StartDialogRefPtr = quarn::core::RefPtr<StartDialog>;

} // namespace quarn::pebblewick
