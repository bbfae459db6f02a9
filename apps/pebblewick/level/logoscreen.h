#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "apps/pebblewick/level/levelscreen.h"
#include "apps/pebblewick/localization/languagetable.h"

namespace quarn::pebblewick {

// The screen the intro loads under: the logos one after the other, two
// seconds each, then the loading picture with the progress on it. The intro
// is handed over once it has loaded and the loading picture is up, so every
// logo is shown in full however fast the loading is.
class LogoScreen : public LevelScreen
{
public:
    static constexpr const char* LOGO_KEY = "textures.logos.logo";
    static constexpr const char* LOADING_PICTURE = "textures.levelloadingscreen";
    static constexpr double PICTURE_SECONDS = 2.0;

    explicit LogoScreen(Level* level);
    ~LogoScreen() override;

    void deinit() override;
    // The level screen's, then the logos and the loading picture, the status
    // text, and the loading mode.
    void initLevel(const std::string& scriptFilename) override;
    void update(double time, double step) override;

    quarn::gui::GuiText* getStatusText() const { return m_statusText.get(); }
    std::int32_t getHighestPending() const { return m_highestPending; }
    const std::wstring& getLoadingText() const { return m_loadingText; }
    const std::vector<quarn::objects::NodeRefPtr>& getPictures() const { return m_pictures; }
    std::uint32_t getCurrentPicture() const { return m_currentPicture; }
    std::uint32_t getFirstPicture() const { return m_firstPicture; }
    // Before the screen starts.
    void setFirstPicture(std::uint32_t index) { m_firstPicture = index; }
    double getPictureTime() const { return m_pictureTime; }
    bool onLastPicture() const { return m_currentPicture + 1 >= m_pictures.size(); }

private:
    void addPicture(const std::string& key);
    void showNextPicture();
    void updateProgress();

    quarn::gui::GuiTextRefPtr m_statusText;
    std::int32_t m_highestPending = 0;
    LanguageTable m_hintsTable;
    std::wstring m_loadingText;
    std::vector<quarn::objects::NodeRefPtr> m_pictures;
    std::uint32_t m_currentPicture = 0;
    std::uint32_t m_firstPicture = 0;
    double m_pictureTime = 0.0;
};

using LogoScreenRefPtr = quarn::core::RefPtr<LogoScreen>;

} // namespace quarn::pebblewick
