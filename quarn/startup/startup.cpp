#include "quarn/startup/startup.h"

#include "quarn/core/assert.h"
#include "quarn/graphics/pixelformat.h"
#include "quarn/io/moduleregistry.h"
#include "quarn/objects/intersectionpool.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/registercontainertype.h"
#include "quarn/reflect/typeregistry.h"
#include "quarn/reflectors/ai/aireflectors.h"
#include "quarn/reflectors/animate/animatereflectors.h"
#include "quarn/reflectors/assets/assetsreflectors.h"
#include "quarn/reflectors/audio/audioreflectors.h"
#include "quarn/reflectors/bullet/bulletreflectors.h"
#include "quarn/reflectors/cal3d/cal3dreflectors.h"
#include "quarn/reflectors/cg/cgreflectors.h"
#include "quarn/reflectors/core/corereflectors.h"
#include "quarn/reflectors/logic/logicreflectors.h"
#include "quarn/reflectors/lua/luareflectors.h"
#include "quarn/reflectors/input/inputreflectors.h"
#include "quarn/reflectors/dds/ddsreflectors.h"
#include "quarn/reflectors/import/importreflectors.h"
#include "quarn/reflectors/io/ioreflectors.h"
#include "quarn/reflectors/framework/frameworkreflectors.h"
#include "quarn/reflectors/fx/fxreflectors.h"
#include "quarn/reflectors/graphics/graphicsreflectors.h"
#include "quarn/reflectors/gui/guireflectors.h"
#include "quarn/reflectors/graphics/pixelreflectors.h"
#include "quarn/reflectors/graphics/texturereflectors.h"
#include "quarn/reflectors/graphics/vertexreflectors.h"
#include "quarn/reflectors/libpng/libpngreflectors.h"
#include "quarn/reflectors/lzma/lzmareflector.h"
#include "quarn/reflectors/math/mathreflectors.h"
#include "quarn/reflectors/oggvorbis/oggvorbisreflectors.h"
#include "quarn/reflectors/openal/openalreflectors.h"
#include "quarn/reflectors/opengl/openglreflectors.h"
#include "quarn/reflectors/lib3ds/lib3dsreflectors.h"
#include "quarn/reflectors/maya/mayareflectors.h"
#include "quarn/reflectors/objects/objectsreflectors.h"
#include "quarn/reflectors/objects/primitivesreflectors.h"
#include "apps/pebblewick/kernel/randomseedaccess.h"
#include "apps/pebblewick/model/gamerandom.h"
#include "apps/pebblewick/scenario/scenarioseed.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/reflectors/navigation/navigationreflectors.h"
#include "quarn/reflectors/physics/physicsreflectors.h"
#include "quarn/reflectors/reflect/reflectreflectors.h"
#include "quarn/reflectors/render/renderreflectors.h"
#include "quarn/reflectors/resources/resourcereflectors.h"
#include "quarn/reflectors/scene/scenereflectors.h"
#include "quarn/reflectors/serialize/serializereflectors.h"
#include "quarn/reflectors/tinyxml/tinyxmlreflector.h"
#include "quarn/reflectors/truetype/truetypereflectors.h"
#include "quarn/reflectors/visuals/visualsreflectors.h"
#include "quarn/scene/terrain/terraininfluence.h"
#include "quarn/scene/terrain/terrainsplat.h"
#include "quarn/startup/randomseeds.h"

namespace quarn::startup {

namespace {

void installAssertHandlers()
{
    quarn::core::Assert::setDefaultHandlers();
}

void registerSystem()
{
    quarn::corereflectors::reflectLibrary();
    quarn::corereflectors::reflectPlatform();
}

// The registry registers the built-in types when it is made; the reflection
// system's own types follow.
void registerReflect()
{
    quarn::reflect::TypeRegistry::instance();
    quarn::reflectreflectors::reflectReflect();
    quarn::reflect::registerContainerType<std::vector<quarn::reflect::Property*>>("quarn::reflect::Type::PropertyList");
    quarn::reflect::registerContainerType<std::vector<quarn::reflect::Type*>>("quarn::reflect::TypeRegistry::TypeList");
    // The types go before the module records are released at exit, while
    // the libraries whose code their destructors and casters run are loaded.
    quarn::io::ModuleRegistry::instanceMutable().addExitHook(&quarn::reflect::TypeRegistry::clearIfExists);
}

// The display and value types first: vertex and index buffers derive from
// the display buffer.
void registerGraphics()
{
    quarn::graphicsreflectors::reflectGraphics();
    quarn::vertexreflectors::reflectVertexData();
    quarn::graphicsreflectors::reflectPixels();
    quarn::graphicsreflectors::reflectTextures();
}

void registerAssets()
{
    using namespace quarn::assetsreflectors;
    reflectAsset();
    reflectAssetRefPtr();
    reflectAssetDescription();
    reflectAssetProvider();
    reflectAssetProviderComposite();
    reflectDefaultAssetProvider();
    reflectDirectoryProvider();
    reflectFileSystemProvider();
    reflectAssetQuery();
    reflectMatchAllAssetQuery();
    reflectFilesizeAssetQuery();
    reflectWildcardNameAssetQuery();
    reflectAssetManifest();
    reflectAssetManager();
    reflectAssetDescriptionList();
    quarn::resourcereflectors::reflectResources();
}

// The scene's record pools, filled before any query or painting needs them:
// ray hits, terrain influences and terrain splats.
void makeScenePools()
{
    quarn::objects::IntersectionPool::reserve();
    quarn::objects::TerrainInfluence::reservePool();
    quarn::objects::TerrainSplat::reservePool();
}

// The scene graph core, then the generated primitives built on its visual.
void registerObjects()
{
    quarn::objectsreflectors::reflectObjects();
    quarn::objectsreflectors::reflectPrimitives();
}

// The particle emitters' seed source, then the physics types.
void registerPhysics()
{
    RandomSeeds::seedParticleEmitters();
    quarn::physicsreflectors::reflectPhysics();
}

// The fuzzy logic, state machine and agent types scripts build AI from,
// then the ray testers' generator.
void registerAi()
{
    quarn::aireflectors::reflectAi();
    RandomSeeds::seedRayTester();
}

// The navigation types, then the generator the mesh seeders (vegetation,
// terrain scatter) draw their sequences from.
void registerNavigation()
{
    quarn::navigationreflectors::reflectNavigation();
    RandomSeeds::seedMeshSeeders();
}

// The game's generators join the engine's seeding, then its types.
void registerPebblewick()
{
    RandomSeeds::addSeedHook(&quarn::pebblewick::seedGameGenerators);
    RandomSeeds::addSeedHook(&quarn::pebblewick::seedScenarioGenerators);
    quarn::pebblewick::kernel::setRandomSeedAccess({&RandomSeeds::seed, &RandomSeeds::setFixedSeed});
    quarn::pebblewickreflectors::reflectPebblewick();
}

void registerTrueType()
{
    quarn::truetypereflectors::reflectTrueTypeFontImporter();
}

std::vector<std::string>& completed()
{
    static std::vector<std::string> modules;
    return modules;
}

bool& started()
{
    static bool flag = false;
    return flag;
}

// Registering here, from a static initializer, rather than from main, makes
// every registration complete before main's first statement in the game and
// in every test binary alike.
const bool s_startedBeforeMain = runStartup();

} // namespace

const std::vector<ModuleRegistration>& moduleRegistrations()
{
    // One line per module, in module order.
    static const std::vector<ModuleRegistration> list = {
        {"core.assert", &installAssertHandlers},
        {"audio", &quarn::audioreflectors::reflectAudio},
        {"graphics.pixelformats", &quarn::graphics::PixelFormat::finishPredefinedFormats},
        {"math.seed", &RandomSeeds::seedConvexHull},
        {"core", &quarn::corereflectors::reflectCore},
        {"system", &registerSystem},
        {"physics", &registerPhysics},
        {"assets", &registerAssets},
        {"ai", &registerAi},
        {"logic", &quarn::logicreflectors::reflectLogic},
        {"scene.pools", &makeScenePools},
        {"lua", &quarn::luareflectors::reflectLua},
        {"render", &quarn::renderreflectors::reflectRender},
        {"math", &quarn::mathreflectors::reflectMath},
        {"objects", &registerObjects},
        {"animate", &quarn::animatereflectors::reflectAnimate},
        {"lzma", &quarn::lzmareflectors::reflectSevenZipArchive},
        {"io", &quarn::ioreflectors::reflectIo},
        {"openal", &quarn::openalreflectors::reflectOpenAL},
        {"input", &quarn::inputreflectors::reflectInput},
        {"cg", &quarn::cgreflectors::reflectCg},
        {"opengl", &quarn::openglreflectors::reflectOpenGL},
        {"graphics", &registerGraphics},
        {"maya", &quarn::mayareflectors::reflectMaya},
        {"scene", &quarn::scenereflectors::reflectScene},
        {"visuals", &quarn::visualsreflectors::reflectVisuals},
        {"serialize", &quarn::serializereflectors::reflectSerialize},
        {"reflect", &registerReflect},
        {"framework", &quarn::frameworkreflectors::reflectFramework},
        {"navigation", &registerNavigation},
        {"truetype", &registerTrueType},
        {"gui", &quarn::guireflectors::reflectGui},
        // The engine modules: the importers, effects and bindings.
        {"tinyxml", &quarn::tinyxmlreflectors::reflectTinyXmlDocument},
        {"oggvorbis", &quarn::oggvorbisreflectors::reflectOggVorbis},
        {"lib3ds", &quarn::lib3dsreflectors::reflectLib3ds},
        {"libpng", &quarn::libpngreflectors::reflectLibPNG},
        {"import", &quarn::importreflectors::reflectImport},
        {"fx", &quarn::fxreflectors::reflectFx},
        {"dds", &quarn::ddsreflectors::reflectDDS},
        {"cal3d", &quarn::cal3dreflectors::reflectCal3D},
        {"bullet", &quarn::bulletreflectors::reflectBullet},
        {"pebblewick", &registerPebblewick},
    };
    return list;
}

bool runStartup()
{
    if (started())
        return false;
    started() = true;
    for (const ModuleRegistration& entry : moduleRegistrations()) {
        entry.registerModule();
        completed().push_back(entry.module);
    }
    return true;
}

bool hasStarted()
{
    return started();
}

const std::vector<std::string>& registeredModules()
{
    return completed();
}

} // namespace quarn::startup
