// The board screens' costs.
//
// BM_TextFieldSetText: a menu text field wrapping texts of 100 to 2,000
// characters at a 300-pixel line. BM_RemeasuringWrap is the anchor: the
// same layout measuring the whole line again with GuiText::textWidth for
// every character. Goal: ten times the text takes at most twelve times the
// time (compare the 100 and 1,000 rows, and the 200 and 2,000 rows).
//
// BM_GainmentsBuild: the achievements screen built for a profile of 30 and
// of 100 achievements on the real display (run under Xvfb). The counter
// "frames" is the wall time over a 16.7 ms frame (goal: at most 1);
// "programs" counts the distinct program objects all icons use (goal: 2, one
// pair shared by every icon, so the pair is linked once).
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "apps/pebblewick/menu/gainments.h"
#include "apps/pebblewick/menu/textfield.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/pellix/playerprogress.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/core/exception.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/shaderprogramstate.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/opengl/x11/x11opengldisplay.h"
#include "quarn/startup/startup.h"

namespace {

using quarn::pebblewick::Gainments;
using quarn::pebblewick::TextField;

constexpr float WRAP = 300.0f;
constexpr double FRAME_MS = 1000.0 / 60.0;

std::u16string words(std::size_t length)
{
    static const std::u16string pool = u"the quick brown fox jumps over a lazy stone and cuts it in two ";
    std::u16string text;
    while (text.size() < length)
        text += pool;
    text.resize(length);
    return text;
}

void BM_TextFieldSetText(benchmark::State& state)
{
    quarn::core::RefPtr<TextField> field(new TextField(quarn::graphics::Font::courierFont(), WRAP, 1.0f));
    const std::u16string text = words(std::size_t(state.range(0)));
    for (auto _ : state) {
        field->setText(text);
        benchmark::DoNotOptimize(field->getTextVisual()->getText().data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TextFieldSetText)->Arg(100)->Arg(200)->Arg(1000)->Arg(2000);

// The anchor: the line measured anew for every character.
std::u16string remeasuringWrap(const quarn::gui::GuiText& measure, const std::u16string& text)
{
    std::u16string result;
    std::u16string line;
    std::u16string word;
    for (char16_t c : text) {
        word.push_back(c == u'\n' ? u' ' : c);
        if (c == u' ' || c == u'\n') {
            line += word;
            word.clear();
        }
        if (float(measure.textWidth(word) + measure.textWidth(line)) > WRAP) {
            result += line;
            result += u'\n';
            line.clear();
        }
    }
    return result + line + word;
}

void BM_RemeasuringWrap(benchmark::State& state)
{
    quarn::gui::GuiTextRefPtr measure(new quarn::gui::GuiText());
    measure->setFont(quarn::graphics::Font::courierFont());
    const std::u16string text = words(std::size_t(state.range(0)));
    for (auto _ : state) {
        measure->setText(remeasuringWrap(*measure, text));
        benchmark::DoNotOptimize(measure->getText().data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RemeasuringWrap)->Arg(100)->Arg(200)->Arg(1000)->Arg(2000);

class BenchDisplay
{
public:
    BenchDisplay()
    {
        quarn::io::ModuleRegistry::instanceMutable().registerCgModule();
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_shaders);
        quarn::graphics::Display::destroyDisplay();
        try {
            quarn::opengl::x11::createX11OpenGLDisplay()->open(
                quarn::graphics::DisplayMode(1280, 1024, quarn::graphics::PixelFormat::RGBA8888));
        } catch (const quarn::core::Exception&) {
            // No X server: the row is skipped.
        }
    }
    ~BenchDisplay()
    {
        quarn::graphics::Display::destroyDisplay();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_shaders.get());
    }
    BenchDisplay(const BenchDisplay&) = delete;
    BenchDisplay& operator=(const BenchDisplay&) = delete;
    bool open() const { return quarn::graphics::Display::isDisplayOpen(); }

private:
    quarn::assets::DirectoryProviderRefPtr m_shaders{
        new quarn::assets::DirectoryProvider(std::string(QUARN_SOURCE_DIR) + "/assets/shaders")};
};

void BM_GainmentsBuild(benchmark::State& state)
{
    BenchDisplay display;
    if (!display.open()) {
        state.SkipWithError("no display");
        return;
    }
    quarn::core::RefPtr<quarn::pebblewick::persistence::PlayerProfile> profile(
        new quarn::pebblewick::persistence::PlayerProfile("bench"));
    for (int i = quarn::pebblewick::persistence::PlayerProfile::NUMBER_OF_BUILTIN_ACHIEVEMENTS; i < state.range(0);
         ++i)
        profile->addScriptAchievement("bench" + std::to_string(i), "Title", "Description", "iconachieve01");
    for (int i = 0; i < state.range(0); i += 3)
        profile->editAchievementFlags()[std::size_t(i)] = 1;
    quarn::pebblewick::persistence::PlayerProfile::setCurrent(profile.get());
    quarn::core::RefPtr<quarn::pebblewick::pellix::PlayerProgress> progress(
        new quarn::pebblewick::pellix::PlayerProgress());
    std::set<const void*> programs;
    for (auto _ : state) {
        quarn::core::RefPtr<Gainments> screen(new Gainments(nullptr, progress.get()));
        state.PauseTiming();
        programs.clear();
        for (const quarn::gui::WindowRefPtr& icon : screen->getIcons()) {
            const auto* pair = icon->getRectangle()->shader()->getShaderProgramState();
            programs.insert(pair->getVertexProgram().get());
            programs.insert(pair->getFragmentProgram().get());
        }
        screen = nullptr;
        state.ResumeTiming();
    }
    quarn::pebblewick::persistence::PlayerProfile::setCurrent(nullptr);
    state.counters["programs"] = double(programs.size());
    state.counters["frames"] =
        benchmark::Counter(double(state.iterations()) * FRAME_MS / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GainmentsBuild)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    quarn::startup::runStartup();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
