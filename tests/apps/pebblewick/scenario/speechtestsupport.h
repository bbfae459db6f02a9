#pragma once

// A level for speech bubbles: the cutscene stand-in level with its director
// on a 1024 x 768 recording display (screen scale 0.75), fonts of known
// measure (every character half the font's size wide, one size high),
// speakers with nodes, and a note of the mouths, the player's controls and
// the radio the director asks for.

#include <map>
#include <string>
#include <vector>

#include "apps/pebblewick/scenario/bubble.h"
#include "apps/pebblewick/scenario/bubbletext.h"
#include "apps/pebblewick/scenario/radiocontrol.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenarioactor.h"
#include "quarn/assets/defaultresource.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/font.h"
#include "quarn/graphics/texture.h"
#include "tests/apps/pebblewick/scenario/cutscenelevel.h"

namespace quarn::pebblewick::test {

// The speakers' nodes, standing in for the world (the actors only pass its
// address on to the hooks).
struct SpeakerWorld
{
    std::map<std::string, quarn::objects::NodeRefPtr> nodes;

    WorldModel* asWorld() { return reinterpret_cast<WorldModel*>(this); }
    static SpeakerWorld& of(WorldModel* world) { return *reinterpret_cast<SpeakerWorld*>(world); }
    static quarn::objects::Node* find(WorldModel* world, const std::string& name)
    {
        auto found = of(world).nodes.find(name);
        return found == of(world).nodes.end() ? nullptr : found->second.get();
    }
};

// The text of a bubble, narrowed.
inline std::string bubbleText(const Bubble* bubble)
{
    if (!bubble)
        return "(none)";
    const std::wstring& text = bubble->getText()->getString();
    return std::string(text.begin(), text.end());
}

// A radio that notes what the radio key asked of it.
class NoteRadio : public RadioControl
{
public:
    bool isPlaying() const override { return playing; }
    bool isPaused() const override { return paused; }
    void play() override
    {
        asked.push_back("play");
        playing = true;
        paused = false;
    }
    void pause() override
    {
        asked.push_back("pause");
        paused = true;
    }
    void showSongBubble() override { asked.push_back("song bubble"); }

    bool playing = false;
    bool paused = false;
    std::vector<std::string> asked;
};

class SpeechLevel : public CutsceneLevel
{
public:
    soundsystem::SoundSystem* getSoundSystem() const override { return sounds; }
    RadioControl* getDirectorRadio() override { return radio; }
    std::wstring controlNameForAction(const std::string& action) override
    {
        auto found = controls.find(action);
        return found == controls.end() ? std::wstring() : found->second;
    }
    void speak(const std::string& actor, const std::string& key) override { asked.push_back(actor + " says " + key); }
    void silencePlayer() override { asked.push_back("silence"); }
    // The director's default actors speak from this world, the antagonist
    // among them.
    WorldModel* getDirectorWorld() override { return directorWorld; }
    bool hasAntagonist() override { return directorWorld != nullptr; }

    RadioControl* radio = nullptr;
    soundsystem::SoundSystem* sounds = nullptr;
    WorldModel* directorWorld = nullptr;
    std::map<std::string, std::wstring> controls;
};

class SpeechFixture
{
public:
    static constexpr float WIDTH = 1024.0f;
    static constexpr float HEIGHT = 768.0f;
    static constexpr float SCALE = 0.75f;

    SpeechFixture()
    {
        quarn::graphics::Display::setInstance(new quarn::test::RecordingDisplay);
        quarn::graphics::Display::instance().resize(1024, 768);
        level.passes.registerRenderPass(renderer::RenderPassManager::RP_SCENARIO, pass.get());
        ScenarioActor::World hooks;
        hooks.playerNode = [](WorldModel* w) { return SpeakerWorld::find(w, "pellix"); };
        hooks.playerHasRucksack = [](WorldModel*) { return true; };
        hooks.ghormNode = [](WorldModel* w) { return SpeakerWorld::find(w, "ghorm"); };
        hooks.entityNode = [](WorldModel* w, const std::string& name) { return SpeakerWorld::find(w, name); };
        ScenarioActor::setWorld(hooks);
        quarn::assets::ResourceManager::instance().registerProvider(&provider);
        world.nodes["pellix"] = new quarn::objects::Node();
        world.nodes["ghorm"] = new quarn::objects::Node();
        level.directorWorld = world.asWorld();
        level.scenario = new Scenario(&level);
        for (int size : {20, 29, 36, 100})
            level.scenario->setFont(size, quarn::graphics::FontRefPtr(new quarn::graphics::Font(size)).get());
    }
    ~SpeechFixture()
    {
        level.scenario = nullptr;
        level.scheduler->clear();
        quarn::assets::ResourceManager::instance().unregisterProvider(&provider);
        ScenarioActor::setWorld({});
        quarn::graphics::Display::destroyDisplay();
    }

    Scenario& director() { return *level.scenario; }
    // A picture of that size under the key.
    quarn::graphics::Texture* picture(const std::string& key, int width, int height)
    {
        quarn::graphics::TextureRefPtr texture(new quarn::graphics::Texture());
        if (width > 0 || height > 0)
            texture->create(width, height, quarn::graphics::PixelFormat::RGBA8888, 0);
        quarn::assets::DefaultResourceRefPtr resource(new quarn::assets::DefaultResource());
        resource->setData(texture.get(), 1);
        provider.addResource(key, resource.get());
        resources.push_back(resource);
        return texture.get();
    }

    quarn::core::RefPtr<quarn::render::passes::DefaultRenderPass> pass{new quarn::render::passes::DefaultRenderPass(
        new quarn::objects::Camera(), new quarn::objects::Node())};
    SpeakerWorld world;
    SpeechLevel level;
    FakeStageControl control{&level};
    quarn::assets::providers::DefaultResourceProvider provider;
    std::vector<quarn::assets::DefaultResourceRefPtr> resources;
};

} // namespace quarn::pebblewick::test
