/*
 * Turns bracketed action names in display text into the names of the controls bound to them. A
 * text passes once, character by character, through the two-argument expandControlNames, which
 * looks up each closed name in the cached controls file and falls back to the settings registry.
 * The cache is one static object shared by all calls; it compares path, write time and size before
 * it reuses what it read. The one-argument form only settles the device, by asking
 * activeInputController, and passes it on.
 */
#include "apps/pebblewick/pellix/controllers/controlnames.h"

#include <filesystem>
#include <system_error>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/model/worldmodel.h"
#include "apps/pebblewick/pellix/controllers/inputcontroller.h"
#include "apps/pebblewick/pellix/pellix.h"
#include "apps/pebblewick/settings/settingscontainer.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"

namespace quarn::pebblewick::pellix::controllers {

namespace {

// The bindings of the user's "controls.txt" as last read: texts are expanded
// often (hints, bubbles, menus), so the file is read again only when it is
// another file or was written since.
class ControlsFileCache
{
public:
    // Null when there is no such file.
    const settings::SettingsContainer* current()
    {
        const std::string path = kernel::filesystem::findUserDataFile(InputController::CONTROLS_FILE);
        if (path.empty()) {
            forget();
            return nullptr;
        }
        std::error_code error;
        const auto time = std::filesystem::last_write_time(path, error);
        // The size is asked for only if the time could be read, and both report into the same
        // error. If either fails, m_valid stays false below and the next call reads the file
        // again.
        const auto size = error ? 0 : std::filesystem::file_size(path, error);
        if (!m_valid || path != m_path || time != m_time || size != m_size) {
            // Clearing first keeps old bindings from mixing with the new ones, and leaves the
            // cache invalid when the load throws, so the next call tries again.
            forget();
            try {
                m_file.loadFromFile(path);
            } catch (const quarn::core::Exception& e) {
                QUARN_LOG(LOG_WARNING) << "Can't read controls from " << path << ": " << e.what() << std::endl;
                return nullptr;
            }
            m_valid = !error;
            m_path = path;
            m_time = time;
            m_size = size;
        }
        // Points into the cache, so the contents may change with the next call of current().
        return &m_file;
    }

private:
    void forget()
    {
        m_file = settings::SettingsContainer();
        m_valid = false;
    }

    settings::SettingsContainer m_file;
    std::string m_path;
    std::filesystem::file_time_type m_time{};
    std::uintmax_t m_size = 0;
    bool m_valid = false;
};

std::string narrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // The cast also makes a negative wchar_t large, so everything outside ASCII becomes one
    // question mark.
    for (wchar_t c : text)
        out.push_back(static_cast<unsigned>(c) < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

} // namespace

std::wstring expandControlNames(const std::wstring& text)
{
    InputController* input = activeInputController();
    // Without an active player the keyboard's bindings are shown.
    return expandControlNames(text, input && !input->isKeyboardInUse());
}

std::wstring expandControlNames(const std::wstring& text, bool pad)
{
    static ControlsFileCache cache;
    const settings::SettingsContainer* file = cache.current();

    std::wstring out;
    std::wstring name;
    bool collecting = false;
    for (wchar_t c : text) {
        if (c == L'<') {
            // A second opening bracket shows that the first was plain text, so what was collected
            // goes out unchanged and collecting starts over from here.
            if (collecting)
                out += L'<' + name;
            collecting = true;
            name.clear();
        } else if (c == L'>' && collecting) {
            // The name jump gives the key controls.jump, or controls.jumpPad for the pad.
            const std::string key = "controls." + narrow(name) + (pad ? "Pad" : "");
            const std::string value = file && file->hasValue(key) ? file->getValue(key)
                                                                  : kernel::Settings::registryMutable().getValue(key);
            out += L'\'' + widen(value) + L'\'';
            collecting = false;
            name.clear();
        } else if (collecting) {
            name += c;
        } else {
            out += c;
        }
    }
    // A "<" that never closed is text, not a control.
    if (collecting)
        out += L'<' + name;
    return out;
}

InputController* activeInputController()
{
    // The chain is walked anew on each call and ends in null at the first link that is absent or
    // of another type.
    settings::StageControl* control = settings::StageControl::instance();
    auto* level = control ? dynamic_cast<LevelServices*>(control->getActiveLevel()) : nullptr;
    WorldModel* world = level ? level->getWorldModel() : nullptr;
    auto* player = world ? dynamic_cast<Pellix*>(world->getPellix()) : nullptr;
    return player ? player->getInputController() : nullptr;
}

} // namespace quarn::pebblewick::pellix::controllers
