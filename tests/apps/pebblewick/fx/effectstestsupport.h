#pragma once

// A level stand-in for the effects: a particle scene, a scheduler on the
// level's clock, a uniform manager, a pixel sampler and a sound system,
// installed as the current stage while it lives; particle scripts and
// textures come from a scratch folder through the resource manager.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "apps/pebblewick/fx/pixelsampler.h"
#include "apps/pebblewick/renderer/uniformmanager.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/scenario/scheduler.h"
#include "apps/pebblewick/settings/stagecontrol.h"
#include "apps/pebblewick/stage/levelservices.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/defaultresourceprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/graphics/display.h"
#include "quarn/graphics/image.h"
#include "quarn/graphics/material.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/mesh.h"
#include "quarn/objects/node.h"
#include "quarn/reflect/value.h"
#include "tests/quarn/graphics/serializertestdisplay.h"
#include "tests/support/scratchdirectory.h"

namespace quarn::pebblewick::test {

using quarn::core::RefPtr;

class EffectsStage : public settings::ControlledStage, public LevelServices
{
public:
    bool isPaused() const override { return false; }
    void pause() override {}
    void resume() override {}
    void callRendererFunction(const std::string&, const std::string&, bool, renderer::RenderTargetManager&) override
    {
    }
    soundsystem::SoundSystem* getSoundSystem() const override { return soundSystem; }

    quarn::objects::Node* getParticleScene() override { return particles.get(); }
    quarn::objects::Node* getFluffScene() override { return nullptr; }
    renderer::UniformManager* getUniformManager() override { return &uniforms; }
    PixelSampler* getPixelSampler() override { return sampler.get(); }
    quarn::objects::Node* getPlayerNode() override { return nullptr; }
    Scheduler* getLevelScheduler() override { return scheduler.get(); }
    // Scripts see the level as a text here: the stand-in is no reflected level.
    void getScriptValue(quarn::reflect::Value& value) override { value = quarn::reflect::Value(std::string("level")); }

    // Moves the clock to the time and runs what is due.
    void advanceTo(double to)
    {
        const double step = to - time;
        time = to;
        scheduler->update(time, step);
    }

    double time = 0.0;
    quarn::objects::NodeRefPtr particles = new quarn::objects::Node;
    SchedulerRefPtr scheduler = new Scheduler([this] { return time; });
    renderer::UniformManager uniforms;
    PixelSamplerRefPtr sampler;
    soundsystem::SoundSystem* soundSystem = nullptr;
};

class EffectsControl : public settings::StageControl
{
public:
    explicit EffectsControl(settings::ControlledStage* stage) : m_stage(stage)
    {
        m_previous = instance();
        setInstance(this);
    }
    ~EffectsControl() override { setInstance(m_previous); }
    settings::ControlledStage* getActiveLevel() override { return m_stage; }
    settings::ControlledStage* getCurrentStage() override { return m_stage; }

private:
    settings::ControlledStage* m_stage;
    StageControl* m_previous = nullptr;
};

// A texture whose pixel (x, y) is (r, g, b) = (x * 40, y * 40, 200).
inline quarn::graphics::TextureRefPtr gradientTexture(std::uint32_t width, std::uint32_t height)
{
    using namespace quarn::graphics;
    ImageRefPtr image(new Image(width, height, PixelFormat::RGBA8888));
    {
        PixelBuffer::WriteLock lock(*image, quarn::core::BufferBase::LOCK_WRITE);
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const std::uint8_t pixel[4] = {std::uint8_t(x * 40), std::uint8_t(y * 40), 200, 255};
                std::memcpy(lock.bytes() + image->getFormat().getRowBytes() * y + 4 * x, pixel, 4);
            }
    }
    return TextureRefPtr(new Texture(image.get()));
}

// A shader with the texture on unit 0 (null: a shader without textures).
inline RefPtr<quarn::graphics::Shader> texturedShader(quarn::graphics::Texture* texture)
{
    RefPtr<quarn::graphics::Shader> shader(new quarn::graphics::Shader());
    if (texture)
        shader->getOrCreateTextureState()->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    return shader;
}

// A node with a mesh visual drawn with the material.
inline quarn::objects::NodeRefPtr meshNode(quarn::graphics::Material* material)
{
    quarn::objects::NodeRefPtr node(new quarn::objects::Node);
    RefPtr<quarn::objects::Mesh> mesh(new quarn::objects::Mesh);
    mesh->setMaterial(material);
    node->setVisual(mesh.get());
    return node;
}

// The display, the scratch folder with the particle scripts and the
// resource provider, the stage installed as the current one.
class EffectsTest : public ::testing::Test
{
protected:
    // The set-up the tests' scripts do: a lifetime of 2 s, scales up to 0.6,
    // and a count of the calls that saw the system, a crowd and the level.
    static constexpr const char* INIT_SCRIPT =
        "initCalls = initCalls or 0\n"
        "function init(system, crowd, level)\n"
        "  assert(system ~= nil and crowd ~= nil and level == 'level')\n"
        "  system.lifetime = 2.0\n"
        "  system:setScale(0.1, 0.6)\n"
        "  initCalls = initCalls + 1\n"
        "end\n";

    void SetUp() override
    {
        quarn::graphics::Display::setInstance(new quarn::graphics::test::BufferDisplay());
        m_directory = quarn::test::freshScratchDirectory("effects");
        write("pebblewick.lua", "");
        write("stone.lua", INIT_SCRIPT);
        write("dust.lua", INIT_SCRIPT);
        write("noinit.lua", "function other() end\n");
        write("failing.lua", "function init(system) error('broken effect') end\n");
        m_files = new quarn::assets::providers::FileSystemProvider(m_directory.string());
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_files);
        quarn::assets::ResourceManager::instance().registerProvider(&m_resources);
        addScript("scripts.particles.deletecrystalstone", "stone.lua");
        addScript("scripts.particles.deletecrystaldust", "dust.lua");
        addScript("scripts.particles.noinit", "noinit.lua");
        addScript("scripts.particles.failing", "failing.lua");
        m_resources.addResource("textures.particles.ghormstone", gradientTexture(2, 2).get());
    }
    void TearDown() override
    {
        quarn::assets::ResourceManager::instance().unregisterProvider(&m_resources);
        m_resources.clear();
        LuaScriptResource::releaseSharedState();
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_files.get());
        quarn::graphics::Display::setInstance(nullptr);
    }
    void write(const std::string& name, const std::string& content)
    {
        quarn::test::writeFile(m_directory / name, content);
    }
    void addScript(const std::string& key, const std::string& file)
    {
        RefPtr<LuaFunctionResource> resource(new LuaFunctionResource(file));
        m_resources.addResource(key, resource.get());
    }

    EffectsStage stage;
    EffectsControl control{&stage};
    std::filesystem::path m_directory;
    quarn::assets::AssetProviderRefPtr m_files;
    quarn::assets::providers::DefaultResourceProvider m_resources;
};

} // namespace quarn::pebblewick::test
