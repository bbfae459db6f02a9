// The demo's assets against the game's code: the settings script, every
// resource key the code names, the characters' bones, meshes and
// animations, and the Cg programs. The assets are read where the build put
// them, in the source tree's assets folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pebblewick/ghorm/ghorm.h"
#include "apps/pebblewick/ghorm/ghormanimationcontroller.h"
#include "apps/pebblewick/kernel/assetscomponent.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/localization/languagetabletesthelper.h"
#include "apps/pebblewick/pellix/controllers/animationcontroller.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/providers/directoryprovider.h"
#include "quarn/logic/script.h"
#include "quarn/modules/cg/cgtranslator.h"
#include "quarn/modules/lua/luascript.h"
#include "tests/apps/pebblewick/game/sourcenames.h"

namespace {

namespace fs = std::filesystem;
using quarn::pebblewick::settings::SettingsRegistry;
using quarn::pebblewick::test::readText;
using quarn::pebblewick::test::startsWith;

// Paths built on this root go straight to the file system, while the plain "assets/..." strings in
// the tests resolve against the current folder, which the fixture sets to this same root.
const fs::path SOURCE = QUARN_SOURCE_DIR;

// Binds the shared search to this source tree, so a test only has to say, through the predicate,
// which names it wants.
std::set<std::string> namesInSources(const std::function<bool(const std::string&)>& accept)
{
    return quarn::pebblewick::test::namesInSources(SOURCE, accept);
}

// The bone names of a Cal3D XML skeleton.
std::set<std::string> bonesOf(const std::string& xml)
{
    std::set<std::string> bones;
    // Each search starts one character past the last hit; starting at the hit itself would find
    // the same tag forever.
    for (std::size_t at = xml.find("<BONE"); at != std::string::npos; at = xml.find("<BONE", at + 1)) {
        const std::size_t name = xml.find("NAME=\"", at);
        // The 6 skips NAME=" itself. With the attribute at offset 10 and the name "pivot", the
        // text starts at 16, the closing quote is at 21, and 21 - 10 - 6 gives the 5 letters. When
        // no attribute follows, end takes over npos.
        const std::size_t end = name == std::string::npos ? name : xml.find('"', name + 6);
        // One check covers both a missing attribute and a missing closing quote, since end is npos
        // in either case.
        if (end != std::string::npos)
            bones.insert(xml.substr(name + 6, end - name - 6));
    }
    return bones;
}

// The game's folders mounted as the assets component mounts them, read
// from the source tree, and the settings in a layer of the test's own.
class DemoAssetsTest : public testing::Test
{
protected:
    // The current folder changes first, so that relative paths used from here on mean the source
    // tree. The old folder is remembered before that, because TearDown has to restore it.
    void SetUp() override
    {
        m_previous = fs::current_path();
        fs::current_path(SOURCE);
        m_layer = &registry().pushLayer("demoassets");
        m_game = quarn::pebblewick::kernel::AssetsComponent::createGameProvider("episode1");
        quarn::assets::AssetManager::instanceMutable().registerProvider(m_game);
    }
    // Undoes SetUp in reverse order. The asset manager, the settings registry and the current
    // folder are shared by the whole process, so anything left behind would reach the tests that
    // run afterwards.
    void TearDown() override
    {
        // The member still holds its reference here, so the raw pointer stays valid during the
        // call.
        quarn::assets::AssetManager::instanceMutable().unregisterProvider(m_game.get());
        registry().popLayer(*m_layer);
        fs::current_path(m_previous);
    }
    static SettingsRegistry& registry() { return quarn::pebblewick::kernel::Settings::registryMutable(); }

    // The strings passed in extend package.path themselves before they require a module. Their
    // search patterns are relative, so they depend on the current folder that SetUp chose.
    static void runLua(const std::string& code)
    {
        quarn::core::RefPtr<quarn::lua::LuaScript> script(new quarn::lua::LuaScript());
        script->loadString(code, "");
        script->run();
    }

    fs::path m_previous;
    // A plain pointer to the layer that pushLayer returned by reference, kept so that TearDown
    // pops this very layer.
    quarn::pebblewick::settings::SettingsContainer* m_layer = nullptr;
    // The reference held here keeps the provider alive from registration until after it is
    // unregistered.
    quarn::assets::AssetProviderCompositeRefPtr m_game;
};

TEST_F(DemoAssetsTest, TheSettingsScriptWritesItsDefaultsOnlyWhenTheGameRunsIt)
{
    // The defaults have to come from this run: the keys are looked up right after it, with nothing
    // else set by the test in between.
    quarn::logic::Script::runScript("assets/scripts/settings.lua");
    for (const char* key : {"hatch.scale", "typo.height", "camera.clip", "physics.crystalDensity",
                            "pixelSampler.defaultColor.r", "audio.musicFactor", "audio.volumeSound"})
        EXPECT_TRUE(registry().hasValue(key)) << key;

    // A script that requires the module afterwards sees the changed value
    // and leaves it.
    registry().setValue("hatch.scale", "7");
    registry().setValue("audio.musicFactor", "0.25");
    // The pattern turns require 'settings' into ./assets/scripts/settings.lua, the file that ran
    // above. The registry was given the text "7", but the script compares with the number 7. Lua
    // never treats a string and a number as equal, so the assertion also proves that the module
    // converts numeric text.
    runLua("package.path = package.path .. ';./assets/scripts/?.lua'\n"
           "require 'settings'\n"
           "assert(settings.hatch.scale == 7)\n");
    // Had loading the module through require written the defaults again, these two values would
    // have been replaced.
    EXPECT_EQ(registry().getValue("hatch.scale"), "7");
    EXPECT_EQ(registry().getValue("audio.musicFactor"), "0.25");
}

// The loading screen and the hint key show "..." for a hint they count but
// the settings lack.
TEST_F(DemoAssetsTest, TheBundledSettingsHoldEveryHintTheyCountAndTheTableHasThem)
{
    // The count and the hint texts read below come from this script, so it must run before they
    // are asked for.
    quarn::logic::Script::runScript("assets/scripts/settings.lua");
    const int count = registry().getIntValue("game.loadingscreen.numhints");
    // With a count of zero the loop below would check nothing and the test would pass emptily.
    ASSERT_GT(count, 0);
    quarn::pebblewick::LanguageTable table;
    // The parser takes neither a game nor a language as an argument, so both settings have to be
    // in place before it is called.
    registry().setValue("game.name", "episode1");
    registry().setValue("game.language", "de");
    quarn::pebblewick::parseLanguageTable("assets/localization/hints_languagetable.csv", table);
    // Hints are numbered from 1, so a count of 3 stands for hint1, hint2 and hint3, the last one
    // included.
    for (int i = 1; i <= count; ++i) {
        const std::string key = "game.loadingscreen.hint" + std::to_string(i);
        // Stops the test at a missing key, so that the lookup below is not made with the value of
        // a setting that does not exist.
        ASSERT_TRUE(registry().hasValue(key)) << key;
        // The table is keyed by the hash of the hint's source text, not by the name of the
        // setting. Changing a hint's wording in the script therefore needs the same change in the
        // table.
        EXPECT_EQ(table.count(quarn::pebblewick::hashText(registry().getValue(key))), 1u) << key;
    }
}

TEST_F(DemoAssetsTest, TheSettingsModuleReadsAndWritesDottedKeys)
{
    registry().setValue("foo", "bar");
    registry().setValue("x.y.z", "a");
    registry().setValue("maybe", "false");
    registry().setValue("maybe3", "true");
    // The text "false" has to arrive in Lua as the boolean: any string counts as true there, so
    // "not settings.maybe" would fail if the module passed the text on unchanged.
    runLua("package.path = package.path .. ';./assets/scripts/?.lua'\n"
           "require 'settings'\n"
           "assert(settings.foo == 'bar')\n"
           "assert(settings.x.y.z == 'a')\n"
           "settings.test = 42\n"
           "assert(settings.test == 42)\n"
           "settings.a = { b = { c = 'x' } }\n"
           "assert(settings.a.b.c == 'x')\n"
           "assert(not settings.maybe)\n"
           "assert(settings.maybe3)\n"
           "settings.flag = false\n");
    // Values written from Lua come back as text: the number 42 without a decimal part, the nested
    // table as one dotted key for its leaf, and false as a stored word rather than a removed key.
    EXPECT_EQ(registry().getValue("test"), "42");
    EXPECT_EQ(registry().getValue("a.b.c"), "x");
    EXPECT_EQ(registry().getValue("flag"), "false");
}

TEST_F(DemoAssetsTest, EveryFileTheGameLoadsByNameIsThere)
{
    // The names below carry no folder, so finding them also tests that the mounted provider covers
    // the folders they lie in.
    quarn::assets::AssetManager& assets = quarn::assets::AssetManager::instanceMutable();
    for (const char* name : {"white.dds", "pur1-3RGB.png", "pur4-6RGB.png", "pebblewick_officialfont.ttf", "sans.ttf",
                             "setupdialog_card.png", "empty.png", "mauszeiger_32x32.png", "stages.lua",
                             "levelrenderer.lua", "uberrenderer.lua", "retrolevel.lua", "08credits.lua",
                             "triggers.lua", "triggercutscene.lua", "hatchmaterial.lua", "rope.lua",
                             "scenariotesttable.lua", "episode1hints.lua", "demo01.lua",
                             "menutextures.lua", "menu_common_boxno.png", "ui_bubbles_bubble_512x256.png",
                             "00intro.lua", "title.lua", "intro.lua", "00intro_langtable.csv", "demo01_langtable.csv"})
        EXPECT_NE(assets.openAsset(name), nullptr) << name;
    // The level scenes, looked at without opening them: opening a scene
    // through the asset manager would build it beside its source.
    for (const char* scene : {"demo01.ma", "00intro.ma"})
        EXPECT_TRUE(fs::exists(SOURCE / "assets/levels/episode1" / scene)) << scene;
    // The tables the game reads by their paths.
    for (const char* table : {"achievements", "feedback", "hints", "menu"})
        EXPECT_TRUE(fs::exists(SOURCE / "assets/localization" / (std::string(table) + "_languagetable.csv"))) << table;
    // The ten levels whose cutscene texts the self tests read.
    for (const char* level : {"00intro", "00introcutscene", "retrolevel", "01tutorial", "01bcliff", "02bridge",
                              "04pyramid", "05inside", "06endfight", "07outro"}) {
        // A level's name ties two places together: "02bridge" needs the folder cutscenes/02bridge
        // and the file localization/02bridge_langtable.csv.
        EXPECT_TRUE(fs::is_directory(SOURCE / "assets/levels/episode1/cutscenes" / level)) << level;
        EXPECT_TRUE(fs::exists(SOURCE / "assets/levels/episode1/localization" / (std::string(level) + "_langtable.csv")))
            << level;
    }
}

// The cutscene scripts run on a state that the test table prepared, as the
// localization self tests run them: every text a bubble would show is in
// the level's table or the feedback table.
TEST_F(DemoAssetsTest, EveryCutsceneTextIsInTheTables)
{
    // The helper keeps its recorded texts in static storage, so whatever an earlier test recorded
    // has to go first.
    quarn::pebblewick::LanguageTableTestHelper::clear();
    // The tables load for this game only, in the player's language.
    registry().setValue("game.name", "episode1");
    registry().setValue("game.language", "de");
    // This script object stays alive for the whole test, because the cutscene scripts below are
    // created from it.
    quarn::core::RefPtr<quarn::lua::LuaScript> state(new quarn::lua::LuaScript());
    state->loadString(readText(SOURCE / "assets/scripts/tests/scenariotesttable.lua"), "scenariotesttable.lua");
    state->run();
    // Counts the scripts that were really run; the check at the end relies on it.
    std::size_t scripts = 0;
    // The entries have to be folders, since the recursive iterator below throws when it is given a
    // plain file.
    for (const auto& level : fs::directory_iterator(SOURCE / "assets/levels/episode1/cutscenes")) {
        const std::string name = level.path().filename().string();
        // A new table for each level: a text that is present only in another level's table must
        // count as missing here.
        quarn::pebblewick::LanguageTable table;
        quarn::pebblewick::parseLanguageTable("assets/levels/episode1/localization/" + name + "_langtable.csv", table);
        // Parsed into the same table as the level's texts, so one lookup covers both sources.
        quarn::pebblewick::parseLanguageTable("assets/localization/feedback_languagetable.csv", table);
        for (const auto& file : fs::recursive_directory_iterator(level.path())) {
            if (!file.is_regular_file())
                continue;
            ++scripts;
            // Cleared before each script, so that the texts checked below are those of this script
            // alone and a failure names the right file.
            quarn::pebblewick::LanguageTableTestHelper::clear();
            // Relative to the source root, which is the current folder while the test runs.
            const std::string path = fs::relative(file.path(), SOURCE).string();
            // Created from the prepared state, so that the script finds the globals the test table
            // set up there.
            quarn::core::RefPtr<quarn::lua::LuaScript> script(state->createSharedLuaScript(path));
            // A script that throws is reported and the loop goes on; the texts it had recorded up
            // to then are still checked.
            EXPECT_NO_THROW(script->run()) << path;
            for (const auto& [text, origin] : quarn::pebblewick::LanguageTableTestHelper::getTexts())
                EXPECT_EQ(table.count(quarn::pebblewick::hashText(text)), 1u) << text << " in " << file.path();
        }
    }
    // Without a lower limit the test would also pass if the folders held no scripts at all.
    EXPECT_GE(scripts, 11u);
}

// The share of its bounding rectangle in the x-y plane that an OBJ model's
// triangles cover.
double coveredShare(const std::string& obj)
{
    // The vertices read so far, in file order and without z, because only the front view matters
    // here.
    std::vector<std::pair<double, double>> points;
    double area = 0.0;
    std::istringstream lines(obj);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // The whole first word is compared, so texture coordinates ("vt") and normals ("vn") are
        // passed over.
        if (kind == "v") {
            double x = 0.0, y = 0.0;
            words >> x >> y;
            points.emplace_back(x, y);
        } else if (kind == "f") {
            std::vector<std::pair<double, double>> corner;
            // Takes the vertex number from a corner: "5/2/1" is cut to "5", and a bare "5" stays
            // whole. OBJ counts from 1, so this is points[4]. A number beyond the vertices read so
            // far makes at() throw instead of reading past the end.
            for (std::string index; words >> index;)
                corner.push_back(points.at(std::stoul(index.substr(0, index.find('/'))) - 1));
            // Splits the face into a fan around its first corner and adds half the absolute cross
            // product per triangle, so the winding does not matter. The unit square gives 0-1-2
            // and 0-2-3 with 0.5 each, in sum 1.
            for (std::size_t i = 2; i < corner.size(); ++i)
                area += std::abs((corner[i - 1].first - corner[0].first) * (corner[i].second - corner[0].second) -
                                 (corner[i].first - corner[0].first) * (corner[i - 1].second - corner[0].second)) /
                        2.0;
        }
    }
    // For an empty range minmax_element returns the end iterator, which must not be dereferenced.
    // The 0 returned here lies below the test's lower limit, so a model without vertices fails
    // there.
    if (points.empty())
        return 0.0;
    // Pairs compare by their first member before the second, so the default order already gives
    // the leftmost and rightmost points; the height needs an order of its own.
    auto [left, right] = std::minmax_element(points.begin(), points.end());
    auto [bottom, top] = std::minmax_element(points.begin(), points.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    return area / ((right->first - left->first) * (top->second - bottom->second));
}

// A pop-up word draws its letters: a model that fills its rectangle shows
// as a plain block of the word's colour.
TEST_F(DemoAssetsTest, EveryPopUpWordIsShapedLikeItsLetters)
{
    std::size_t words = 0;
    for (const auto& file : fs::directory_iterator(SOURCE / "assets/typo")) {
        if (file.path().extension() != ".obj")
            continue;
        ++words;
        const double share = coveredShare(readText(file.path()));
        // A flat rectangle made of two triangles has a share of 1 and fails the upper limit. The
        // lower limit catches a model that has lost most of its faces.
        EXPECT_GT(share, 0.2) << file.path();
        EXPECT_LT(share, 0.8) << file.path();
    }
    EXPECT_GE(words, 19u);
}

// The possessions' texts were written with line breaks that the table's
// English lost; the radio's three lines and the item descriptions show
// their words apart again, under the keys the screen looks them up by.
TEST_F(DemoAssetsTest, ThePossessionsEnglishTextsKeepTheirWordsApart)
{
    registry().setValue("game.name", "episode1");
    registry().setValue("game.language", "en");
    quarn::pebblewick::LanguageTable table;
    quarn::pebblewick::parseLanguageTable("assets/localization/menu_languagetable.csv", table);
    // Line breaks become spaces, so the expected texts need not say where a line is broken, and a
    // break counts as a gap between words.
    const auto shown = [&table](const std::string& source) {
        const std::wstring text = quarn::pebblewick::translate(table, source);
        std::string flat;
        for (wchar_t c : text)
            flat.push_back(c == L'\n' ? ' ' : char(c));
        return flat;
    };
    // The first argument is the lookup key and keeps its glued words; the second is what the
    // player reads.
    EXPECT_EQ(shown("radio on / offcurrent button: <radio_play_stop>"), "Radio on / off current button: <radio_play_stop>");
    EXPECT_EQ(shown("skip through your tapescurrent button: <radio_skip>"), "Skip through your tapes current button: <radio_skip>");
    EXPECT_EQ(shown("get a hint!current button: <hint>"), "Get a hint! current button: <hint>");
    // These are keys too, and have to match the table's source texts character for character.
    // Correcting a typo or adding a space here would make the lookup miss.
    const char* descriptions[] = {
        "another boring stone for your rapidly growing collection.gotta have em all to show them offat the next "
        "stone-con and smush yourcontestants!",
        "as a fancier of videogaming, you carry yourlatest and best companion in mobileentertainment: the duzovev "
        "ezu. it gives you access to a tremendousload of games - retro style. a good time waster to go!",
        "These ones protect your eyes from flyingrock and pebble dust. checkered version!",
        "a cleverly improvised rocket, thatallows you to push and shove anythingthat get's in your way. it's made "
        "ofdiligently picked pieces, and you gotdozens of them firing muggers!",
        "it's the tool! crafted by yourself,it's got everything an environment lumberer needs. including a laser, a "
        "rope device and a rocket slot.- batteries not included, color blue -",
        "it's the radio! your self-built friend andcompanion ever since you were a child.you constructed it "
        "yourself and steadily enhanced its features. this model can even play music and has a soul of its own!",
        "this great storage unit - for highspace age performance - from the localpawn shop powers your tool's "
        "laser.a truly genuine battery, don't loseit again!",
        "lasered pieces must be pulled. this self-built grappling claw allows you to easily move heavy things around "
        "tomake your way. comes with a rope o'steel and is shot from the tool!",
    };
    // Fragments taken from the keys above. Each is searched for in all the translations, so it
    // need not be listed with the text it belongs to.
    const char* glued[] = {"offat", "yourcontestants", "yourlatest", "mobileentertainment", "tremendousload",
                           "flyingrock", "thatallows", "anythingthat", "ofdiligently", "gotdozens", "andcompanion",
                           "highspace", "localpawn", "loseit", "tomake"};
    for (const char* source : descriptions) {
        const std::string text = shown(source);
        // A text without an entry comes back unchanged, so equality with the key means that the
        // lookup failed.
        EXPECT_NE(text, source) << "no entry";
        for (const char* word : glued)
            EXPECT_EQ(text.find(word), std::string::npos) << word << " in " << text;
        // A sentence's end is followed by a space.
        for (std::size_t at = text.find_first_of(".,!"); at != std::string::npos; at = text.find_first_of(".,!", at + 1))
            EXPECT_TRUE(at + 1 == text.size() || text[at + 1] == ' ') << text.substr(0, at + 2);
    }
}

// Mesh and animation names are file names cut at the first dot, whereas bones carry the full names
// from the skeleton file. Names listed twice fall together in the sets.
struct CharacterParts
{
    std::set<std::string> bones;
    std::set<std::string> meshes;
    std::set<std::string> animations;
};

// The parts a generated configuration names, and the bones of its skeleton.
CharacterParts readCharacter(const std::string& name)
{
    const fs::path folder = SOURCE / "assets/character";
    CharacterParts parts;
    std::istringstream configuration(readText(folder / (name + ".cfg")));
    for (std::string line; std::getline(configuration, line);) {
        const std::size_t equals = line.find('=');
        // Comments, lines without "=" and the scale are skipped. The scale's value is no file, so
        // it would fail the existence check below.
        if (line.empty() || line[0] == '#' || equals == std::string::npos || line.rfind("scale", 0) == 0)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string file = line.substr(equals + 1);
        // A line "mesh=body.cmf" gives the key "mesh", the file "body.cmf" and the part "body".
        const std::string part = file.substr(0, file.find('.'));
        // Done before the key is looked at, so files under keys that are not collected below must
        // exist as well.
        EXPECT_TRUE(fs::exists(folder / file)) << file;
        if (key == "mesh")
            parts.meshes.insert(part);
        else if (key == "animation")
            parts.animations.insert(part);
        else if (key == "skeleton")
            parts.bones = bonesOf(readText(folder / file));
    }
    return parts;
}

TEST_F(DemoAssetsTest, TheCharactersHaveEveryBoneMeshAndAnimationTheGameNames)
{
    using quarn::pebblewick::pellix::controllers::AnimationController;
    const CharacterParts pellix = readCharacter("pellix");
    // Walks all slot numbers below the count, so a slot added to the controller is checked here
    // without a change to this test.
    for (int id = 0; id < AnimationController::SLOT_ID_COUNT; ++id)
        EXPECT_EQ(pellix.animations.count(AnimationController::slotName(AnimationController::SlotId(id))), 1u) << id;
    // Every name the game's code spells out for each character.
    const std::set<std::string> pellixNames = namesInSources([](const std::string& name) {
        if (startsWith(name, "mpellix") || startsWith(name, "Ref_pellix:"))
            return true;
        // Drops one leading "u" or "l" before comparing: "upellixwalk" is tested as "pellixwalk"
        // and accepted. "pellix" alone is too short, and "pellixWalk" fails on its capital letter.
        const std::string rest = startsWith(name, "u") || startsWith(name, "l") ? name.substr(1) : name;
        return startsWith(rest, "pellix") && rest.size() > 6 &&
               std::all_of(rest.begin(), rest.end(), [](char c) { return std::islower(c) || std::isdigit(c); });
    });
    // Guards the loop below: if the search found few or no names, the loop would pass having
    // checked next to nothing.
    ASSERT_GT(pellixNames.size(), 60u);
    for (const std::string& name : pellixNames) {
        // The spelling does not tell whether a name means an animation, a mesh or a bone, so being
        // any one of them is enough.
        const bool known = pellix.animations.count(name) || pellix.meshes.count(name) || pellix.bones.count(name);
        // Sound and setting names share the spelling: "pellixdie", "pellixmaterial".
        const bool elsewhere = startsWith(name, "pellixdie") || startsWith(name, "pellixmaterial");
        EXPECT_TRUE(known || elsewhere) << name;
    }
    // The ragdoll's sixteen joints.
    for (const char* joint : {"pivot", "R_hip", "L_hip", "R_knee", "L_knee", "R_shoulder1", "L_shoulder1",
                              "R_shoulder2", "L_shoulder2", "R_ellbow", "L_ellbow", "R_hand", "L_hand", "R_ancle",
                              "L_ancle", "spine2"})
        EXPECT_EQ(pellix.bones.count(std::string("Ref_pellix:pellix_joint_") + joint), 1u) << joint;

    const CharacterParts ghorm = readCharacter("ghorm");
    // The list comes from the controller itself, so the assets are held against the names it
    // really uses.
    for (const std::string& animation : quarn::pebblewick::ghorm::GhormAnimationController::animationNames())
        EXPECT_EQ(ghorm.animations.count(animation), 1u) << animation;
    EXPECT_EQ(ghorm.meshes.count(quarn::pebblewick::Ghorm::HIDDEN_MESH), 1u);
    for (const std::string& mesh : namesInSources([](const std::string& name) { return startsWith(name, "mghorm"); }))
        EXPECT_EQ(ghorm.meshes.count(mesh), 1u) << mesh;

    const CharacterParts dottie = readCharacter("dottie");
    for (const std::string& mesh : namesInSources([](const std::string& name) { return startsWith(name, "mdottie"); }))
        EXPECT_EQ(dottie.meshes.count(mesh), 1u) << mesh;
    for (const char* animation : {"dottiewalk", "dottieidle", "dottiestar", "dottiecovered", "dottiethrow",
                                  "dottiecover", "dottieshowup", "dottiejump"})
        EXPECT_EQ(dottie.animations.count(animation), 1u) << animation;
}

TEST_F(DemoAssetsTest, EveryCgProgramTranslates)
{
    int programs = 0;
    for (const auto& entry : fs::directory_iterator(SOURCE / "assets/shaders")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".cg")
            continue;
        ++programs;
        // The stage is read from the file name: one containing "_vp." is translated as a vertex
        // program, any other as a fragment program. A new vertex program has to follow this naming
        // to be tested in the right stage.
        const bool vertex = name.find("_vp.") != std::string::npos;
        // A translator of its own for each program, so that nothing left from one can influence
        // the next.
        quarn::cg::CgTranslator translator;
        EXPECT_NO_THROW(translator.translate(readText(entry.path()), "main",
                                             vertex ? quarn::cg::STAGE_VERTEX : quarn::cg::STAGE_FRAGMENT))
            << name;
    }
    EXPECT_GE(programs, 14);
}

} // namespace

namespace {

// Each language of the menu table with words of its own has pictures that
// carry them; a language without a column has none and keeps English.
TEST_F(DemoAssetsTest, TheMenuPicturesSpeakEveryLanguageOfTheMenuTable)
{
    // The dotted strings are single keys of the language's table, hence the brackets. The box
    // picture has to be absent from the German entries, and French and English must have no table
    // at all.
    runLua("package.path = package.path .. ';./assets/textures/generated/?.lua'\n"
           "require 'menutextures'\n"
           "assert(menulanguages.de['textures.menu.mainmenu.closeinactive'] == "
           "'de_menu_mainmenu_closeinactive.png')\n"
           "assert(menulanguages.de['textures.menu.common.backinactive'] == 'de_menu_common_backinactive.png')\n"
           "assert(menulanguages.de['textures.menu.options.map'] == 'de_menu_options_map.png')\n"
           "assert(menulanguages.de['textures.menu.common.boxno'] == nil)\n"
           "assert(menulanguages.fr == nil and menulanguages.en == nil)\n");
    // The Lua table only names the pictures; this checks that the files behind the three names
    // tested above exist too.
    for (const char* file : {"de_menu_mainmenu_closeinactive.png", "de_menu_common_backinactive.png",
                             "de_menu_options_map.png"})
        EXPECT_TRUE(fs::exists(SOURCE / "assets/textures/generated" / file)) << file;
}

} // namespace
