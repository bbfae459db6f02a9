#pragma once

#include <cstdint>
#include <string>

#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/localization/languagetable.h"

namespace quarn::pebblewick {

// The screen a level puts up while it loads: a picture, a hint picked at
// random from the settings, and a label counting the progress up to 90 %.
// It moves the level through its loading states and hands the loaded level
// over to the player, at once or, in press-a-key mode, when the player lets
// go of a key. While it is up, vertical sync and sleeping in the background
// are off and DDS textures come in at a limited mipmap size.
class LoadingScreen : public LevelScreen
{
public:
    static constexpr const char* HINTS_TABLE = "assets/localization/hints_languagetable.csv";
    static constexpr const char* BACKGROUND = "textures.levelloadingscreen";
    // The hint count comes from the settings; a larger one is cut to this so
    // that picking a hint stays a short walk over the keys.
    static constexpr int MAX_HINTS = 1000;
    // The share of the bar the resources fill; the rest is the level's build.
    static constexpr double LOADING_SHARE = 90.0;

    explicit LoadingScreen(Level* level);
    ~LoadingScreen() override;

    void deinit() override;
    void initLevel(const std::string& scriptFilename) override;
    void update(double time, double step) override;
    // Hands over once the level has loaded; earlier releases do nothing.
    void onContinue() override;

    void addHint();
    void addProgressLabel();
    void updateProgress(double time);
    void handOver();
    // Press-a-key mode, never while testing or baking.
    bool waitsForKey() const;

    // The text "Loading..." and the percentage, from the settings' count and
    // the pending and largest pending counts.
    static std::wstring progressText(const std::wstring& loadingText, std::int32_t pending, std::int32_t largest);
    // The hint key the walk ends on: the last of the n keys, starting after
    // the drawn start s, that the settings hold; empty when none.
    static std::string pickHintKey(int count, int start);

    quarn::gui::GuiText* getProgressLabel() const { return m_progressLabel.get(); }
    quarn::objects::Node* getLabelNode() const { return m_labelNode; }
    std::int32_t getLargestPending() const { return m_largestPending; }
    const std::wstring& getLoadingText() const { return m_loadingText; }
    const std::wstring& getPressText() const { return m_pressText; }
    // The hint's text visual; null when no hint is shown.
    quarn::gui::GuiText* getHint() const { return m_hint.get(); }

protected:
    // The level's count of resources still to load.
    virtual std::int32_t pendingResources() const;

private:
    quarn::gui::GuiTextRefPtr m_progressLabel;
    quarn::objects::Node* m_labelNode = nullptr;
    std::int32_t m_largestPending = 0;
    LanguageTable m_hintsTable;
    std::wstring m_loadingText;
    std::wstring m_pressText;
    quarn::gui::GuiTextRefPtr m_hint;
};

using LoadingScreenRefPtr = quarn::core::RefPtr<LoadingScreen>;

} // namespace quarn::pebblewick
