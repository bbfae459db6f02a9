/*
 * Brings up the game's file access in a fixed order: script limits, folder and archive providers,
 * asset builders, the resource provider, the builders' cache folders and last the preloader
 * script. The steps share the AssetManager and ResourceManager singletons, and shutdownImpl takes
 * out of them what initImpl put in. Settings steer the run: baking and testing check for duplicate
 * names, while a development run loads lazily unless "game.preload" is set. Shutdown lets go of
 * the resource provider first, then the shared script state, then the asset providers and
 * builders.
 */
#include "apps/pebblewick/kernel/assetscomponent.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <system_error>

#include "apps/pebblewick/kernel/cal3dbuilders.h"
#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/modeflags.h"
#include "apps/pebblewick/kernel/scenebuildervisitor.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/resourcemanager/levelresourceprovider.h"
#include "apps/pebblewick/resourcemanager/luascriptresource.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/booleanassetquery.h"
#include "quarn/assets/providers/archiveprovider.h"
#include "quarn/assets/providers/filesystemprovider.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/core/stringutils.h"
#include "quarn/io/filepath.h"
#include "quarn/io/ioexception.h"
#include "quarn/io/parseexception.h"
#include "quarn/io/quarnarchive.h"
#include "quarn/io/ziparchive.h"
#include "quarn/logic/script.h"
#include "quarn/modules/dds/ddsassetbuilder.h"
#include "quarn/reflect/value.h"
#include "quarn/scene/sceneassetbuilder.h"

namespace quarn::pebblewick::kernel {

namespace {

// Holds the component constructed last, or null; it does not own it.
AssetsComponent* s_instance = nullptr;

// A missing file reported while a script runs comes with the list of places
// that were searched.
class FileNotFoundExceptionHandler : public quarn::io::ParseExceptionHandler
{
public:
    void notify(const std::exception& exception) override
    {
        // A pointer cast yields null for other exception types, so those leave here without any
        // output.
        const auto* notFound = dynamic_cast<const quarn::io::FileNotFoundException*>(&exception);
        if (!notFound)
            return;
        std::ostringstream providers;
        quarn::assets::AssetManager::instance().dumpProviders(providers);
        // The colour codes go out only when stderr is a terminal, which keeps escape sequences out
        // of redirected output.
        const bool colour = isatty(STDERR_FILENO);
        QUARN_LOG(LOG_ERROR) << "Couldn't find '" << notFound->getFileName() << "'! Here's the AssetManager: "
                             << (colour ? "\033[1;31m" : "") << providers.str() << (colour ? "\033[0m" : "")
                             << std::endl;
    }
};

settings::SettingsRegistry& registry() { return Settings::registryMutable(); }

bool isDirectory(const std::string& path)
{
    // The error_code overload does not throw for a path that cannot be examined; such a path
    // counts as no directory.
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored);
}

// A directory that exists afterwards, made when missing.
bool ensureDirectory(const std::string& path)
{
    std::error_code ignored;
    // create_directories also returns false when the directory was there already, so its result
    // says nothing useful and the path is checked afresh below.
    std::filesystem::create_directories(path, ignored);
    return isDirectory(path);
}

quarn::assets::AssetProviderRefPtr fileSystemProvider(const std::string& root)
{
    return quarn::assets::AssetProviderRefPtr(new quarn::assets::providers::FileSystemProvider(root));
}

// ZIP archives by their extensions; everything else in the engine's own format.
quarn::io::Archive* archiveFor(const std::string& path)
{
    // The ZIP archive is made first just to ask for its extensions, a list that ends with a null
    // pointer. On a match release() hands it to the caller; otherwise the unique_ptr frees it. The
    // path's extension is lowered first, so its case does not matter.
    auto zip = std::make_unique<quarn::io::ZIPArchive>();
    const std::string extension = quarn::core::toLower(quarn::io::FilePath::getExtension(path));
    for (int i = 0; const char* claimed = zip->extensions(i); ++i)
        if (extension == claimed)
            return zip.release();
    return new quarn::io::QuarnArchive();
}

void mountArchive(const std::string& path)
{
    // Archives are optional: one that does not exist is skipped without a message, and the game
    // then runs from the folders alone.
    if (!std::filesystem::exists(path))
        return;
    QUARN_LOG(LOG_INFO) << "Using archive " << path << std::endl;
    quarn::core::RefPtr<quarn::assets::providers::ArchiveProvider> provider(
        new quarn::assets::providers::ArchiveProvider());
    provider->openArchive(archiveFor(path), path);
    quarn::assets::AssetManager::instanceMutable().getProviderComposite().addProvider(provider);
}

quarn::assets::AssetQueryRefPtr sceneSourceQuery()
{
    using Or = quarn::assets::detail::BooleanAssetQuery<std::logical_or<bool>>;
    using quarn::assets::WildcardPathAssetQuery;
    // The OR query takes two operands, so three patterns need two nested queries: typo, or (models
    // or character).
    quarn::assets::AssetQueryRefPtr modelsOrCharacters(
        new Or(new WildcardPathAssetQuery("models/*"), new WildcardPathAssetQuery("character/*")));
    return new Or(new WildcardPathAssetQuery("typo/*"), modelsOrCharacters);
}

} // namespace

AssetsComponent::AssetsComponent() { s_instance = this; }

AssetsComponent::~AssetsComponent()
{
    // A newer component may have taken over the pointer by now; the older one must not clear it
    // then.
    if (s_instance == this)
        s_instance = nullptr;
}

AssetsComponent* AssetsComponent::instance() { return s_instance; }

bool AssetsComponent::initImpl(Kernel&)
{
    // Static because it is registered by address and shutdownImpl does not take it back, so it has
    // to outlive the component.
    static FileNotFoundExceptionHandler handler;
    quarn::io::ParseExceptionHandler::setInstance(&handler);
    applyScriptLimits();
    // Made before createGameProvider runs, since that skips asset folders that do not exist; on a
    // first start "assets/bin" would otherwise not be mounted.
    ensureDirectory("assets/bin/");
    ensureDirectory("assets/bin/level");

    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    quarn::assets::AssetProviderCompositeRefPtr game = createGameProvider(registry().getValue("game.name"));
    const bool baking = registry().getBoolValue("game.bake");
    const bool bakingOrTesting = baking || registry().getBoolValue("game.test");
    manager.setUniqueNameCheckEnabled(bakingOrTesting);
    game->setUniqueNameCheckEnabled(bakingOrTesting);
    manager.getProviderComposite().addProvider(game);
    mountArchive("assets/bin/assets1.bin");
    mountArchive("assets/bin/dds.bin");

    installBuilders(baking);
    // Has to be set before createResourceProvider is called, which reads it through
    // isLazyLoading().
    m_lazyLoading = !(bakingOrTesting || isRetail || registry().getBoolValue("game.preload"));
    QUARN_LOG(LOG_INFO) << "Lazy loading " << (m_lazyLoading ? "enabled" : "disabled") << std::endl;
    m_globalResourceProvider.reset(createResourceProvider(*this));
    // The manager gets a raw pointer while this component keeps ownership, so shutdownImpl must
    // unregister it before freeing it.
    quarn::assets::ResourceManager::instance().registerProvider(m_globalResourceProvider.get());
    // Works through the builders already added to the manager, so installBuilders has to come
    // first.
    placeBuilderCaches(baking);
    runPreloaderScript(m_globalResourceProvider.get());
    return true;
}

void AssetsComponent::applyScriptLimits()
{
    // A limit without a setting keeps the default that ScriptLimits gives it.
    LuaScriptResource::ScriptLimits limits;
    limits.userDataFolder = filesystem::userDataPath();
    if (registry().hasValue("lua.memorylimit"))
        limits.memoryMegabytes = registry().getIntValue("lua.memorylimit");
    if (registry().hasValue("lua.instructionbudget"))
        limits.instructionBudget = registry().getIntValue("lua.instructionbudget");
    LuaScriptResource::applyScriptLimits(limits);
}

void AssetsComponent::installBuilders(bool baking)
{
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    // Skybox crosses first: the plain DDS builder would take them as well.
    auto* cubeMaps = new quarn::dds::DDSCubeMapAssetBuilder(!baking);
    // For example, "textures/skybox_night_cross.dds" fits this pattern, while "textures/night.dds"
    // is left to the next builder.
    cubeMaps->setQuery(new quarn::assets::WildcardPathAssetQuery("*/skybox_*_cross.*"));
    manager.addAssetBuilder(cubeMaps);
    auto* images = new quarn::dds::DDSAssetBuilder(!baking);
    images->setSpaceReplacement('_');
    manager.addAssetBuilder(images);
    addCal3DBuilders(manager);
    auto* scenes = new quarn::scene::SceneAssetBuilder();
    scenes->setQuery(sceneSourceQuery());
    scenes->setVisitor(new SceneBuilderVisitor());
    manager.addAssetBuilder(scenes);
}

// Each builder caches below "assets/bin", or below the user data folder when
// the installation cannot be written to.
void AssetsComponent::placeBuilderCaches(bool baking)
{
    // Traced for the extension "caf": the cache is "assets/bin/caf" if that folder exists or can
    // be made, otherwise "bin/caf" below the user data folder. Each builder is decided by itself,
    // so caches can end up in both places.
    for (const std::unique_ptr<quarn::assets::AssetBuilder>& builder :
         quarn::assets::AssetManager::instance().getAssetBuilders()) {
        const std::string extension = builder->getTargetExtension();
        std::string cache = "assets/bin/" + extension;
        if (!ensureDirectory(cache)) {
            const std::string userBin = filesystem::userDataPath() + "/bin";
            ensureDirectory(userBin);
            cache = userBin + "/" + extension;
            ensureDirectory(cache);
        }
        if (cache.empty())
            builder->setEnabled(false);
        else
            builder->setTargetDirectory(cache);
        builder->setUseTargetWithoutSource(!baking);
    }
}

void AssetsComponent::shutdownImpl(Kernel&)
{
    // Null when initImpl never got as far as creating it. The order matters: the resources are
    // cleared while the provider is still registered, and it is unregistered by its address before
    // reset() frees it.
    if (m_globalResourceProvider) {
        m_globalResourceProvider->clear();
        quarn::assets::ResourceManager::instance().unregisterProvider(m_globalResourceProvider.get());
        m_globalResourceProvider.reset();
    }
    LuaScriptResource::releaseSharedState();
    quarn::assets::AssetManager& manager = quarn::assets::AssetManager::instanceMutable();
    manager.getProviderComposite().removeAllProviders();
    manager.deleteAssetBuilders();
}

quarn::assets::ResourceProvider* AssetsComponent::createResourceProvider(const AssetsComponent& component)
{
    // Lazy loading is asked first and wins over the mode flags. A run with "game.preload" set is
    // not lazy, so when it neither bakes nor tests it falls through to LevelResourceProvider.
    if (component.isLazyLoading())
        return new LazyLoadingResourceProvider();
    if (isBaking)
        return new BakingResourceProvider();
    if (isTesting)
        return new TestingResourceProvider();
    return new LevelResourceProvider();
}

quarn::assets::AssetProviderCompositeRefPtr AssetsComponent::createGameProvider(const std::string& gameName)
{
    quarn::assets::AssetProviderCompositeRefPtr composite(new quarn::assets::AssetProviderComposite());
    // Scripts sit in many folders, several with files of the same name.
    quarn::core::RefPtr<quarn::assets::providers::FileSystemProvider> scripts(
        new quarn::assets::providers::FileSystemProvider());
    // Exempts just this provider; initImpl may still switch the unique name check on for the
    // composite around it.
    scripts->setCheckDuplicates(false);
    composite->addProvider(scripts);
    // The level folder is added without a check, unlike the asset folders below, which are mounted
    // only if they exist.
    composite->addProvider(fileSystemProvider("assets/levels/" + gameName));
    for (const char* folder : {"bin", "character", "models", "music", "shaders", "sounds", "textures", "typo"}) {
        const std::string path = std::string("assets/") + folder;
        if (isDirectory(path))
            composite->addProvider(fileSystemProvider(path));
    }
    return composite;
}

void AssetsComponent::runPreloaderScript(quarn::assets::ResourceProvider* provider)
{
    QUARN_LOG(LOG_INFO) << "Init: preloader.lua" << std::endl;
    quarn::core::RefPtr<quarn::logic::Script> script(quarn::logic::Script::loadFromFile("preloader.lua"));
    quarn::logic::Script::ParameterList arguments;
    // The script receives the provider itself, so what "preload" does with it acts on the provider
    // that initImpl has registered.
    arguments.push_back(quarn::reflect::Value(provider));
    script->call("preload", arguments);
    QUARN_LOG(LOG_INFO) << "Preloader finished" << std::endl;
}

} // namespace quarn::pebblewick::kernel
