#pragma once

#include <list>
#include <string>
#include <vector>

#include "quarn/audio/audiodevice.h"
#include "quarn/core/timer.h"
#include "quarn/framework/console.h"
#include "quarn/framework/level.h"
#include "quarn/framework/scriptentity.h"
#include "quarn/graphics/color.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/objects/camera.h"
#include "quarn/render/renderer.h"
#include "quarn/scene/scene.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {

// The generic application shell scripts start: opens the display, the input
// devices and the audio device by type name, builds a lit root scene and a
// hud scene with the on-screen console, and runs the frame loop. It reads
// one-letter options of its own (-w, -h, -f, -d, -a, -l).
class Application : public ScriptEntity
{
public:
    using LevelList = std::list<LevelRefPtr>;

    Application();
    ~Application() override;

    // Closes the display, which ends the main loop at its next check.
    void finish() override;
    // Always throws: there is one application per process.
    Application* clone() const override;

    // One option, the text after its dash: the letter, then its value.
    virtual void processOption(const std::string& text);
    // init, the loop and the closing step; 0 on success.
    virtual int run(int count, char** arguments);
    // 0 on success, 1 after a reported error, 2 after an unknown one.
    virtual int init(int count, char** arguments);
    virtual void render();
    virtual bool isFinished() { return false; }
    virtual void createScene();
    virtual void restart();
    virtual void handleKeys(quarn::input::Keyboard* keyboard, quarn::input::Mouse* mouse);
    virtual void preRender(double) {}
    virtual void postRender(double) {}

    // Runs the update script when there is one, else updates the root scene.
    void update(double time, double deltaTime) override;

    // A level for every entry of the directory; entries without their
    // script are skipped with a warning.
    void initLevels(const std::string& directory);

    quarn::objects::Camera* getCamera() const { return m_camera.get(); }
    Console* getConsole() const { return m_console.get(); }
    quarn::scene::Scene* getRoot() const { return m_root.get(); }
    quarn::scene::Scene* getHud() const { return m_hud.get(); }
    quarn::input::Keyboard* getKeyboard() const { return m_keyboard.get(); }
    quarn::input::Mouse* getMouse() const { return m_mouse.get(); }
    quarn::audio::AudioDevice* getAudioDevice() const { return m_audioDevice; }
    const quarn::core::RefPtr<quarn::render::Renderer>& getRenderer() const { return m_sceneRenderer; }
    quarn::core::Timer* getTimer() const { return m_timer.get(); }
    const LevelList& getLevels() const { return m_levels; }
    // A null level is ignored.
    void addLevel(Level* level);
    // Removes every occurrence.
    void removeLevel(Level* level);
    void clearLevels() { m_levels.clear(); }
    const quarn::graphics::Color& getClearColor() const { return m_clearColor; }
    void setClearColor(const quarn::graphics::Color& color) { m_clearColor = color; }

    bool isFullscreen() const { return m_fullscreen; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const std::string& getDisplayTypeName() const { return m_displayTypeName; }
    const std::string& getAudioDeviceTypeName() const { return m_audioDeviceTypeName; }
    const std::vector<std::string>& getArguments() const { return m_arguments; }
    quarn::visuals::Text* getFrameRateText() const { return m_frameRateText.get(); }
    int getFrameCount() const { return m_frameCount; }

protected:
    // Shows a failure to the user: standard error and the log.
    virtual void showError(const std::string& text);
    // For shells that bring back ends of their own.
    void setDisplayTypeName(const std::string& name) { m_displayTypeName = name; }
    void setAudioDeviceTypeName(const std::string& name) { m_audioDeviceTypeName = name; }

private:
    void openDevices();
    void mainLoop();
    void closeDown();
    void updateFrameRate(double& lastUpdate);
    void attachConsoleLog();
    void detachConsoleLog();
    LevelRefPtr loadLevel(const std::string& entry);

    bool m_fullscreen = false;
    quarn::core::RefPtr<quarn::scene::Scene> m_root;
    quarn::core::RefPtr<quarn::scene::Scene> m_hud;
    quarn::core::RefPtr<quarn::objects::Camera> m_camera;
    // Owned by its own singleton.
    quarn::input::InputManager* m_inputManager = nullptr;
    quarn::core::RefPtr<quarn::input::Keyboard> m_keyboard;
    quarn::core::RefPtr<quarn::input::Mouse> m_mouse;
    // Owned by its own singleton.
    quarn::audio::AudioDevice* m_audioDevice = nullptr;
    ConsoleRefPtr m_console;
    Console::StreamBuffer m_consoleBuffer;
    bool m_consoleLogAttached = false;
    quarn::core::RefPtr<quarn::visuals::Text> m_frameRateText;
    std::vector<std::string> m_arguments;
    quarn::core::TimerRefPtr m_timer;
    quarn::core::RefPtr<quarn::render::Renderer> m_sceneRenderer;
    quarn::core::RefPtr<quarn::render::Renderer> m_hudRenderer;
    LevelList m_levels;
    int m_frameCount = 0;
    bool m_clearEachFrame = true;
    quarn::graphics::Color m_clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    int m_width = 800;
    int m_height = 600;
    std::string m_displayTypeName = "quarn::sdl::SDLDisplay";
    std::string m_audioDeviceTypeName = "quarn::openal::OpenALAudioDevice";
};

using ApplicationRefPtr = quarn::core::RefPtr<Application>;

} // namespace quarn::framework
