// Speech bubbles on a level of a 1024 x 768 display: building a bubble of
// three rows with size and colour markup, a control name and a picture
// (goal: at most 2 ms, an eighth of a frame); and one frame of a shown
// bubble, its controller placing it beside the speaker and aiming and
// rebuilding its tail (goal: at most 10 us).
#include <benchmark/benchmark.h>

#include <string>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/scenario/weenie.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/nulldisplay.h"
#include "quarn/graphics/texture.h"
#include "quarn/objects/camera.h"

namespace {

using quarn::pebblewick::Bubble;
using quarn::pebblewick::BubbleRefPtr;

// Measures building a speech bubble from marked-up text, and what a shown bubble costs in each
// frame. Stage assembles what a bubble needs without a running game: a null display, a level with
// camera and director, fonts, a speaker and a picture resource. This node stands for the speaker;
// it is global so that the hook given to ScenarioActor can reach it without captures, and the
// per-frame benchmark moves it. A Stage must exist before a bubble is built and must outlive it.
quarn::objects::NodeRefPtr speakerNode;

// The current stage taken as a level: a camera looking down -z at the
// speaker, a scheduler, a director.
class BenchLevel : public quarn::pebblewick::settings::ControlledStage, public quarn::pebblewick::ScenarioLevel
{
public:
    // The director is not made here because it needs a finished level; Stage assigns it
    // afterwards, and getDirector() returns null until then. The scheduler's clock stands still at
    // 0.
    BenchLevel()
        : camera(new quarn::objects::Camera()), scheduler(new quarn::pebblewick::Scheduler([]() { return 0.0; }))
    {
    }
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool,
                              quarn::pebblewick::renderer::RenderTargetManager&) override
    {
    }
    quarn::objects::Camera* getCamera() const override { return camera.get(); }
    double getDirectorClock() override { return 0.0; }
    quarn::pebblewick::Scheduler* getDirectorScheduler() override { return scheduler.get(); }
    quarn::pebblewick::Scenario* getDirector() override { return director.get(); }
    // Every action gets the same name, so the <jump> in the text can be resolved without any input
    // bindings.
    std::wstring controlNameForAction(const std::string&) override { return L"Space"; }

    quarn::objects::CameraRefPtr camera;
    quarn::pebblewick::SchedulerRefPtr scheduler;
    quarn::pebblewick::ScenarioRefPtr director;
};

class BenchControl : public quarn::pebblewick::settings::StageControl
{
public:
    // Registers itself as the current stage control for as long as it lives. The destructor clears
    // the instance, so two of these should not overlap.
    explicit BenchControl(BenchLevel* level) : m_level(level) { setInstance(this); }
    ~BenchControl() override { setInstance(nullptr); }
    quarn::pebblewick::settings::ControlledStage* getActiveLevel() override { return m_level; }
    quarn::pebblewick::settings::ControlledStage* getCurrentStage() override { return m_level; }

private:
    BenchLevel* m_level;
};

struct Stage
{
    Stage()
    {
        quarn::core::Logger::instance().setVerbosity(quarn::core::Logger::LOG_QUIET);
        // The display comes first, since the fonts and the texture below are created while it is
        // the current one.
        quarn::graphics::Display::setInstance(new quarn::graphics::NullDisplay);
        quarn::graphics::Display::instance().resize(1024, 768);
        speakerNode = new quarn::objects::Node();
        // Ten units in front of the camera, which looks down -z, and a little right of and above
        // the centre.
        speakerNode->setTranslationXYZ(1.0f, 0.5f, -10.0f);
        quarn::pebblewick::ScenarioActor::World hooks;
        // The hook ignores the world it is handed and answers with the global node, so no real
        // world model is needed to find the speaker.
        hooks.playerNode = [](quarn::pebblewick::WorldModel*) { return speakerNode.get(); };
        quarn::pebblewick::ScenarioActor::setWorld(hooks);
        level.camera->setFov(60.0f);
        // The camera's size repeats the display's 1024 x 768, so that projected positions agree
        // with the display.
        level.camera->setWidth(1024.0f);
        level.camera->setHeight(768.0f);
        level.director = new quarn::pebblewick::Scenario(&level);
        for (int size : {20, 29, 36, 100})
            level.director->setFont(size, quarn::graphics::FontRefPtr(new quarn::graphics::Font(size)).get());
        actor = new quarn::pebblewick::ScenarioActor(
            "pellix", reinterpret_cast<quarn::pebblewick::WorldModel*>(&level), quarn::math::Vector());
        picture = new quarn::graphics::Texture();
        picture->create(128, 64, quarn::graphics::PixelFormat::RGBA8888, 0);
        resource = new quarn::assets::DefaultResource();
        resource->setData(picture.get(), 1);
        // This must equal the name in square brackets in TEXT, or the bubble's picture would not
        // be found.
        provider.addResource("textures.bubbleimages.tape_01", resource.get());
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
    }
    ~Stage()
    {
        // The provider is a member registered by its address, so it has to leave the resource
        // manager before it is destroyed. The hooks are dropped next, and only then the node they
        // hand out.
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        quarn::pebblewick::ScenarioActor::setWorld({});
        speakerNode = nullptr;
    }

    BenchLevel level;
    // Declared after the level because it keeps a pointer to it: members are built in order and
    // destroyed in reverse. It is also in place before the constructor's body creates the
    // director.
    BenchControl control{&level};
    quarn::core::RefPtr<quarn::pebblewick::ScenarioActor> actor;
    quarn::graphics::TextureRefPtr picture;
    quarn::assets::DefaultResourceRefPtr resource;
    quarn::assets::providers::DefaultResourceProvider provider;
};

// Two line breaks make the three rows. The first holds the picture and a coloured word, the second
// the control name, and the third a second colour.
const wchar_t* const TEXT = L"****[textures.bubbleimages.tape_01]**** #red Watch# out!\n"
                            L"***The Chisels*** press <jump> to *jump*\n"
                            L"**Ninety Degrees** and #blue more# text";

void BM_ThreeRowBubble(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state) {
        // The bubble is released at the end of every pass, so the time covers tearing it down as
        // well as building it.
        BubbleRefPtr bubble(new Bubble(stage.actor.get(), TEXT, Bubble::TOP, 0.5f, false, 2.0,
                                       stage.level.director.get()));
        benchmark::DoNotOptimize(bubble->getWidth());
    }
}
BENCHMARK(BM_ThreeRowBubble)->Unit(benchmark::kMicrosecond);

void BM_TailAndControllerPerFrame(benchmark::State& state)
{
    Stage stage;
    BubbleRefPtr bubble(
        new Bubble(stage.actor.get(), TEXT, Bubble::TOP, 0.5f, false, 2.0, stage.level.director.get()));
    bubble->showTail();
    // The cast gives access to the tail's own mesh update, which the loop calls by hand since
    // nothing is drawn here.
    auto* tail = dynamic_cast<quarn::pebblewick::Weenie*>(bubble->getTailNode()->getVisual());
    double time = 0.0;
    float x = 0.0f;
    for (auto _ : state) {
        // The speaker moves a little every frame, so the tail changes.
        x = x > 2.0f ? -2.0f : x + 0.01f;
        speakerNode->setTranslationXYZ(x, 0.5f, -10.0f);
        time += 1.0 / 60.0;
        // The qualified name bypasses virtual dispatch, so this runs Controllable's own update and
        // no override in Bubble.
        bubble->quarn::core::Controllable::update(time, 1.0 / 60.0);
        // Must follow the update above, which moves the tail and so leaves its mesh to be rebuilt.
        tail->updateMeshIfDirty();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TailAndControllerPerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
