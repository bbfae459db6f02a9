// Generates the demo's pictures, sounds, characters and fonts into a game
// assets directory, in folders git ignores:
//
//   pebblewick_assetgen <assets directory> <TrueType font>
//
// Everything is drawn or synthesized here from plain shapes and tones, so a
// run always gives the same files.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/assetgen/characterwriter.h"
#include "apps/assetgen/oggwriter.h"
#include "apps/assetgen/picture.h"

namespace fs = std::filesystem;
using namespace quarn::assetgen;

namespace {

constexpr int RATE = 22050;

enum class Style { Card, Disc, Gradient, Stripes, Solid, Frame };

struct PictureEntry
{
    const char* file;
    int width, height;
    Style style;
    Rgba colour;
};

const Rgba STONE{128, 120, 112, 255};
const Rgba SAND{214, 190, 140, 255};
const Rgba SKY{110, 160, 220, 255};
const Rgba PAPER{238, 228, 200, 255};
const Rgba GLOW{255, 220, 120, 255};
const Rgba DUST{200, 180, 150, 200};
const Rgba WHITE{255, 255, 255, 255};
const Rgba INK{40, 40, 60, 255};

// The textures the game loads by key (see assets/scripts/preloader.lua),
// and the files it loads by name.
const PictureEntry PICTURES[] = {
    {"white.dds", 4, 4, Style::Solid, WHITE},
    {"pur1-3RGB.png", 64, 64, Style::Stripes, {200, 200, 200, 255}},
    {"pur4-6RGB.png", 64, 64, Style::Stripes, {120, 120, 120, 255}},
    {"logo.png", 256, 128, Style::Card, SKY},
    {"logos_logo0.png", 512, 256, Style::Card, {60, 110, 170, 255}},
    {"logos_logo1.png", 512, 256, Style::Card, {170, 110, 60, 255}},
    {"levelloadingscreen.png", 512, 256, Style::Gradient, {70, 90, 120, 255}},
    {"levelend_background.png", 512, 256, Style::Gradient, {90, 70, 50, 255}},
    {"levelend_card.png", 256, 128, Style::Card, PAPER},
    {"levelend_cardbest.png", 256, 128, Style::Card, GLOW},
    {"levelend_thescore.png", 256, 64, Style::Card, PAPER},
    {"credits_black.png", 16, 16, Style::Solid, {0, 0, 0, 255}},
    {"credits_underline.png", 256, 8, Style::Solid, INK},
    {"skybox.png", 128, 128, Style::Gradient, SKY},
    {"skylayers_layer0.png", 128, 128, Style::Gradient, {150, 190, 235, 255}},
    {"skylayers_layer1.png", 128, 128, Style::Disc, {255, 255, 255, 160}},
    {"skylayers_layer2.png", 128, 128, Style::Disc, {230, 230, 250, 120}},
    {"skylayers_layer3.png", 128, 128, Style::Disc, {210, 210, 240, 90}},
    {"laseremission.png", 64, 64, Style::Disc, {255, 80, 60, 255}},
    {"laserdonut.png", 64, 64, Style::Disc, {255, 120, 90, 255}},
    {"ghormlanding.png", 64, 64, Style::Disc, DUST},
    {"ghormcorona.png", 64, 64, Style::Disc, GLOW},
    {"dizzyswoosh.png", 64, 64, Style::Disc, {255, 255, 200, 200}},
    {"cuttingvolume.png", 64, 64, Style::Gradient, {120, 220, 255, 160}},
    {"cuttexture.png", 64, 64, Style::Stripes, {180, 170, 160, 255}},
    {"bubblecurses.png", 128, 64, Style::Card, PAPER},
    {"particles_smallstone.png", 32, 32, Style::Disc, STONE},
    {"particles_impactdust.png", 32, 32, Style::Disc, DUST},
    {"particles_rocketparticle.png", 32, 32, Style::Disc, GLOW},
    {"particles_walkdust.png", 32, 32, Style::Disc, DUST},
    {"particles_splinterdust.png", 32, 32, Style::Disc, DUST},
    {"particles_rocketblast.png", 32, 32, Style::Disc, {255, 160, 60, 255}},
    {"particles_punkt.png", 16, 16, Style::Disc, WHITE},
    {"particles_nahtklein.png", 32, 32, Style::Disc, {120, 220, 255, 255}},
    {"particles_nahtgross.png", 64, 64, Style::Disc, {120, 220, 255, 255}},
    {"particles_item.png", 32, 32, Style::Disc, GLOW},
    {"particles_ghormstone.png", 32, 32, Style::Disc, STONE},
    {"particles_cutline.png", 32, 32, Style::Disc, {255, 90, 70, 255}},
    {"particles_cloud1.png", 64, 64, Style::Disc, {250, 250, 250, 180}},
    {"particles_blister.png", 32, 32, Style::Disc, {255, 200, 150, 255}},
    {"ground.png", 64, 64, Style::Stripes, SAND},
    {"rock.png", 64, 64, Style::Stripes, STONE},
    {"crystal.png", 64, 64, Style::Gradient, {150, 210, 240, 255}},
    {"pellix_skin.png", 32, 32, Style::Gradient, {240, 170, 90, 255}},
    {"pellix_face.png", 64, 32, Style::Frame, {250, 240, 230, 255}},
    {"ghorm_skin.png", 32, 32, Style::Gradient, {110, 60, 140, 255}},
    {"ghorm_face.png", 64, 32, Style::Frame, {230, 220, 240, 255}},
    {"dottie_skin.png", 32, 32, Style::Gradient, {90, 170, 90, 255}},
    {"dottie_face.png", 32, 32, Style::Frame, {230, 250, 230, 255}},
    {"menu_cursor.png", 32, 32, Style::Disc, INK},
    {"menu_background.png", 512, 256, Style::Gradient, {200, 170, 120, 255}},
    {"menu_button.png", 256, 64, Style::Card, PAPER},
    {"menu_buttonactive.png", 256, 64, Style::Card, GLOW},
    {"menu_transparent.png", 16, 16, Style::Solid, {0, 0, 0, 0}},
    {"achievement_locked.png", 64, 64, Style::Card, {90, 90, 90, 255}},
};

struct Colouring
{
    const char* prefix;
    Rgba colour;
};

// The icons of the thirty built-in achievements, by their icon names.
const char* const ACHIEVEMENT_ICONS[] = {
    "iconachieve01", "iconachieve02", "iconachieve03", "iconachieve04", "iconachieve05", "iconachieve06",
    "iconachieve07", "iconachieve08", "iconachieve09", "iconachieve10", "iconachieve11", "iconachieve12",
    "iconachieve13", "iconachieve14", "iconachieve15", "iconachieve16", "iconachieve17", "iconachieve18",
    "iconachieve19", "iconachieve20", "iconachieve21", "iconachieve22", "iconachieve23", "iconachieve_tut02",
    "iconachieve_tutinvinc", "iconachieve_cliffinvinc", "iconachieve_bridgeinvinc", "iconachieve_pyramidinvinc",
    "iconachieve_insideinvinc", "iconachieve_endinvinc",
};

void drawAchievementIcons(const fs::path& folder)
{
    int i = 0;
    for (const char* icon : ACHIEVEMENT_ICONS) {
        ++i;
        const std::string name = std::string("achievements_") + icon + ".png";
        Picture picture(64, 64, PAPER);
        picture.rectangle(8, 8, 56, 56, Rgba{std::uint8_t(40 + i * 7), std::uint8_t(200 - i * 5), 120, 255});
        picture.frame(3, INK);
        picture.savePng((folder / name).string());
    }
}

void draw(const PictureEntry& entry, const fs::path& folder)
{
    Picture picture(entry.width, entry.height, entry.colour);
    const Rgba darker{std::uint8_t(entry.colour.r * 3 / 4), std::uint8_t(entry.colour.g * 3 / 4),
                      std::uint8_t(entry.colour.b * 3 / 4), entry.colour.a};
    switch (entry.style) {
    case Style::Card:
        picture.frame(std::max(2, entry.height / 16), INK);
        break;
    case Style::Disc:
        picture.softDisc(entry.colour);
        break;
    case Style::Gradient:
        picture.gradient(entry.colour, darker);
        break;
    case Style::Stripes:
        picture.stripes(std::max(1, entry.height / 8), entry.colour, darker);
        break;
    case Style::Frame:
        picture.frame(std::max(1, entry.height / 8), INK);
        break;
    case Style::Solid:
        break;
    }
    const std::string path = (folder / entry.file).string();
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dds") == 0)
        picture.saveDds(path);
    else
        picture.savePng(path);
}

// The pictures of the menus and speech bubbles, by resource key: plain
// cards. Their keys are many and follow rules, so they are listed here once
// and handed to the preloader as a generated script.
std::vector<std::string> menuAndBubbleKeys()
{
    std::vector<std::string> keys;
    auto add = [&keys](const std::string& key) { keys.push_back(key); };
    for (const char* method : {"newgame", "continuegame", "showmenu", "selectlevel", "gainment", "controls", "options",
                               "credits", "quit", "close", "restart", "possessions", "mainmenu"})
        for (const char* look : {"active", "inactive", "disabled"})
            add(std::string("textures.menu.mainmenu.") + method + look);
    for (const char* name : {"back", "apply", "reset", "ok"}) {
        for (const char* look : {"active", "inactive", "disabled"})
            add(std::string("textures.menu.common.") + name + look);
        add(std::string("textures.menu.common.sticker") + name);
        add(std::string("textures.menu.common.sticker") + name + "disabled");
    }
    for (const char* name :
         {"common.boxno", "common.boxyes", "common.combopaperclip", "common.comboselection", "common.scrolldownactive",
          "common.scrolldowninactive", "common.scrollupactive", "common.scrollupinactive", "common.slider",
          "common.sliderline", "common.sticker", "common.stickerreset", "controls.alreadyinuse",
          "controls.grabkeyinput", "controls.map", "controls.mouse", "controls.title", "dialogs.noactive",
          "dialogs.noinactive", "dialogs.reloadyesno", "dialogs.selectyesno", "dialogs.sure", "dialogs.yesactive",
          "dialogs.yesinactive", "empty", "handleftfingers", "handleftthumb", "mainmenu.menuinactive",
          "mainmenu.showmenumap", "markercontrols", "menumap", "options.map", "options.title",
          "possessions.cards.empty", "possessions.manuals.empty", "possessions.manuals.howto",
          "possessions.manuals.rucksack", "possessions.manuals.tool", "possessions.map", "possessions.tape",
          "possessions.title", "selectlevel.button", "selectlevel.card", "selectlevel.cardempty",
          "selectlevel.scorecard", "selectlevel.tapeleft", "selectlevel.taperight", "selectlevel.title", "slider",
          "sliderline", "team.map", "achievements.map", "achievements.over", "achievements.title"})
        add(std::string("textures.menu.") + name);
    std::vector<std::string> items = {"battery", "goggles", "hook", "rucksack", "tool", "rocket", "duzovevezu",
                                      "boringstone"};
    for (int tape = 1; tape <= 17; ++tape) {
        char name[16];
        std::snprintf(name, sizeof name, "tape_%02d", tape);
        items.push_back(name);
        add(std::string("textures.bubbleimages.") + name);
    }
    for (const std::string& item : items) {
        for (const char* look : {"empty", "full", "over"})
            add("textures.menu.possessions.icons." + item + look);
        add("textures.menu.possessions.cards." + item);
    }
    for (const char* name : {"backBallon", "backNormal", "backOver", "black", "emptyButton", "fenwyr",
                             "fullscreenOff", "fullscreenOn", "introText", "musicOff", "musicOn", "options",
                             "vsyncOff", "vsyncOn", "credits", "bubbles.weenie"})
        add(std::string("textures.") + name);
    for (int width : {512, 256, 128})
        for (int height : {512, 256, 128})
            add("textures.bubbles.bubble_" + std::to_string(width) + "x" + std::to_string(height));
    return keys;
}

// "textures.menu.common.boxno" is drawn into "menu_common_boxno.png".
std::string fileForKey(const std::string& key)
{
    std::string file = key.substr(std::string("textures.").size());
    for (char& c : file)
        if (c == '.')
            c = '_';
    if (file.rfind("menu_", 0) != 0)
        file = "ui_" + file;
    return file + ".png";
}

void drawMenuPictures(const fs::path& folder)
{
    const std::vector<std::string> keys = menuAndBubbleKeys();
    std::string script = "-- Generated with the pictures it names: the menus' and bubbles' textures.\n"
                         "menutextures = {\n";
    for (const std::string& key : keys) {
        unsigned hash = 2166136261u;
        for (char c : key)
            hash = (hash ^ unsigned(static_cast<unsigned char>(c))) * 16777619u;
        const Rgba colour{std::uint8_t(120 + hash % 120), std::uint8_t(120 + (hash >> 8) % 120),
                          std::uint8_t(120 + (hash >> 16) % 120), 255};
        const bool bubble = key.find("bubble") != std::string::npos;
        Picture picture(bubble ? 128 : 64, bubble ? 64 : 32, bubble ? PAPER : colour);
        picture.frame(2, INK);
        picture.savePng((folder / fileForKey(key)).string());
        script += "    [\"" + key + "\"] = \"" + fileForKey(key) + "\",\n";
    }
    script += "}\nreturn menutextures\n";
    std::FILE* out = std::fopen((folder / "menutextures.lua").string().c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write menutextures.lua");
    std::fwrite(script.data(), 1, script.size(), out);
    std::fclose(out);
}

struct SoundEntry
{
    std::string file;
    double seconds;
    double frequency;
    double noise;
};

std::vector<SoundEntry> sounds()
{
    std::vector<SoundEntry> list = {
        {"pellix_pickitem", 0.3, 880, 0.1},         {"pellix_thatdoesntwork", 0.4, 220, 0.2},
        {"pellix_rebirth", 0.6, 660, 0.1},           {"pellix_unarm", 0.2, 330, 0.3},
        {"pellix_slide", 0.5, 110, 0.8},             {"pellix_savepoint", 0.6, 990, 0.05},
        {"pellix_rockethappy1", 0.4, 740, 0.1},      {"pellix_rockethappy2", 0.4, 780, 0.1},
        {"pellix_rocketblast1", 0.5, 90, 0.9},       {"pellix_rocketblast2", 0.5, 80, 0.9},
        {"pellix_pickboringstone", 0.3, 520, 0.2},   {"pellix_pellixdie", 0.8, 180, 0.3},
        {"pellix_laser", 0.4, 1400, 0.3},            {"pellix_kick", 0.2, 140, 0.7},
        {"pellix_jump", 0.2, 440, 0.2},              {"pellix_glassesup", 0.2, 600, 0.2},
        {"pellix_glassesdown", 0.2, 500, 0.2},       {"pellix_firerope", 0.3, 300, 0.5},
        {"pellix_firerocket", 0.4, 200, 0.7},        {"pellix_duzovevezu_stop", 0.3, 400, 0.2},
        {"pellix_duzovevezu_start", 0.3, 450, 0.2},  {"pellix_duzovevezu_ambient", 1.0, 420, 0.2},
        {"pellix_arm", 0.2, 360, 0.3},               {"pellix_land", 0.2, 100, 0.9},
        {"pellix_walking", 1.0, 120, 0.9},           {"pellix_running", 1.0, 140, 0.9},
        {"ghorm_throw", 0.4, 160, 0.6},              {"ghorm_magik", 0.8, 620, 0.4},
        {"ghorm_jumpstart", 0.4, 150, 0.5},          {"ghorm_jumpend", 0.5, 70, 0.9},
        {"dottie_warning", 0.3, 900, 0.1},           {"dottie_throw", 0.3, 300, 0.5},
        {"dottie_stonehit", 0.3, 180, 0.8},          {"dottie_jumpinhole", 0.4, 500, 0.3},
        {"dottie_die", 0.5, 250, 0.4},               {"ambient_movingstone01", 1.0, 60, 0.9},
        {"ambient_impactstone", 0.4, 90, 0.9},       {"ambient_atmogroll", 2.0, 55, 0.7},
        {"radio_noise1", 0.5, 0, 1.0},               {"radio_noise2", 0.5, 0, 1.0},
        {"radio_noise3", 0.5, 0, 1.0},               {"radio_noise4", 0.5, 0, 1.0},
        {"stones_delete", 0.5, 100, 0.8},            {"click3", 0.05, 1500, 0.5},
        {"click4", 0.05, 1600, 0.5},                 {"click5", 0.05, 1700, 0.5},
        {"introoutro", 1.5, 330, 0.1},               {"menu_achievementover", 0.1, 1200, 0.2},
        {"menu_selectlevelover", 0.1, 1100, 0.2},    {"menu_stickerbuttonover", 0.1, 1000, 0.2},
    };
    // The stone impacts 01 to 29 without 10 and 20.
    for (int number = 1; number <= 29; ++number) {
        if (number % 10 == 0)
            continue;
        char name[64];
        std::snprintf(name, sizeof name, "ambient_impactstone%02d", number);
        list.push_back({name, 0.3, 60.0 + number * 4, 0.85});
    }
    return list;
}

void writeMusic(const fs::path& folder)
{
    // Tapes 01 to 17 and the retro level's loop: a few bars of a simple tune.
    const double notes[] = {262, 294, 330, 349, 392, 440, 494, 523};
    for (int tape = 0; tape <= 17; ++tape) {
        std::vector<float> samples;
        for (int bar = 0; bar < 8; ++bar) {
            std::vector<float> note = synthesize(0.25, notes[(bar * (tape + 3)) % 8], 0.02, unsigned(tape * 31 + bar), RATE);
            samples.insert(samples.end(), note.begin(), note.end());
        }
        char name[64];
        if (tape == 0)
            std::snprintf(name, sizeof name, "retrobluesintroloop.ogg");
        else
            std::snprintf(name, sizeof name, "tape_%02d.ogg", tape);
        writeOggVorbis((folder / name).string(), samples, RATE);
    }
}

CharacterMesh box(const std::string& name, int bone, float hx, float hy, float hz, float cx, float cy, float cz,
                  const std::string& texture, Rgba colour)
{
    return {name, bone, hx, hy, hz, cx, cy, cz, texture, colour.r, colour.g, colour.b};
}

Character pellix()
{
    Character c;
    c.name = "pellix";
    auto add = [&c](const std::string& name, int parent, float x, float y, float z) {
        c.bones.push_back({name, parent, x, y, z});
        return int(c.bones.size()) - 1;
    };
    const auto joint = [](const std::string& name) { return "Ref_pellix:pellix_joint_" + name; };
    const int root = add("Ref_pellix:pellix_root", -1, 0.0f, 0.0f, 0.0f);
    const int pivot = add(joint("pivot"), root, 0.0f, 0.95f, 0.0f);
    const int spine1 = add(joint("spine1"), pivot, 0.0f, 0.15f, 0.0f);
    const int spine2 = add(joint("spine2"), spine1, 0.0f, 0.15f, 0.0f);
    const int spine3 = add(joint("spine3"), spine2, 0.0f, 0.15f, 0.0f);
    const int spine4 = add(joint("spine4"), spine3, 0.0f, 0.15f, 0.0f);
    const int head = add("Ref_pellix:pellix_head", spine4, 0.0f, 0.2f, 0.0f);
    int hands[2] = {0, 0};
    int side = 0;
    for (const auto& [letter, sign] : {std::pair<std::string, float>{"R", -1.0f}, {"L", 1.0f}}) {
        const int shoulder1 = add(joint(letter + "_shoulder1"), spine3, sign * 0.12f, 0.1f, 0.0f);
        const int shoulder2 = add(joint(letter + "_shoulder2"), shoulder1, sign * 0.12f, 0.0f, 0.0f);
        const int ellbow = add(joint(letter + "_ellbow"), shoulder2, sign * 0.22f, 0.0f, 0.0f);
        hands[side++] = add(joint(letter + "_hand"), ellbow, sign * 0.22f, 0.0f, 0.0f);
        const int hip = add(joint(letter + "_hip"), pivot, sign * 0.12f, -0.05f, 0.0f);
        const int knee = add(joint(letter + "_knee"), hip, 0.0f, -0.42f, 0.0f);
        add(joint(letter + "_ancle"), knee, 0.0f, -0.42f, 0.0f);
    }
    const int claw = add("Ref_pellix:knarreJoint_kralle", hands[0], -0.1f, 0.0f, 0.1f);
    const Rgba skin{240, 170, 90, 255};
    const Rgba gear{90, 90, 110, 255};
    c.meshes = {
        box("mpellixbody", spine2, 0.2f, 0.35f, 0.14f, 0.0f, 0.0f, 0.0f, "pellix_skin.png", skin),
        box("mpellixrucksack", spine3, 0.16f, 0.2f, 0.08f, 0.0f, 0.0f, -0.2f, "", gear),
        box("mpellixcassette", spine3, 0.05f, 0.03f, 0.02f, 0.1f, 0.0f, -0.3f, "", gear),
        box("mpellixradio", spine3, 0.06f, 0.06f, 0.03f, -0.1f, 0.0f, -0.3f, "pellix_face.png", gear),
        box("mpellixclaw", claw, 0.04f, 0.04f, 0.04f, 0.0f, 0.0f, 0.0f, "", gear),
        box("mpellixcoil", hands[0], 0.05f, 0.05f, 0.05f, 0.0f, 0.0f, 0.0f, "", gear),
        box("mpellixweaponrucksack", spine3, 0.04f, 0.2f, 0.04f, 0.12f, 0.0f, -0.28f, "", gear),
        box("mpellixweaponhand", hands[0], 0.04f, 0.04f, 0.2f, 0.0f, 0.0f, 0.1f, "", gear),
        box("mpellixeyeL", head, 0.04f, 0.04f, 0.01f, 0.07f, 0.05f, 0.16f, "pellix_face.png", WHITE),
        box("mpellixeyeR", head, 0.04f, 0.04f, 0.01f, -0.07f, 0.05f, 0.16f, "pellix_face.png", WHITE),
        box("mpellixglassL", head, 0.05f, 0.05f, 0.01f, 0.07f, 0.05f, 0.18f, "pellix_face.png", WHITE),
        box("mpellixglassR", head, 0.05f, 0.05f, 0.01f, -0.07f, 0.05f, 0.18f, "pellix_face.png", WHITE),
        box("mpellixmouth", head, 0.06f, 0.02f, 0.01f, 0.0f, -0.06f, 0.16f, "pellix_face.png", WHITE),
        box("mpellixhead", head, 0.15f, 0.15f, 0.15f, 0.0f, 0.05f, 0.0f, "pellix_skin.png", skin),
        box("mpellixlegs", pivot, 0.16f, 0.45f, 0.1f, 0.0f, -0.45f, 0.0f, "pellix_skin.png", gear),
    };
    c.animations = {
        "upellixidle", "lpellixidle", "upellixsmallstep", "lpellixsmallstep", "upellixwalk", "lpellixwalk",
        "upellixrun", "lpellixrun", "upellixpush", "lpellixpush", "upellixpushidle", "lpellixpushidle",
        "lpellixstrafeleft", "lpellixrunstrafeleft", "lpellixstraferight", "lpellixrunstraferight",
        "lpellixbackwards", "lpellixrunbackwards", "upellixinairstand", "lpellixinairstand", "upellixinairright",
        "lpellixinairright", "upellixinairleft", "lpellixinairleft", "upellixinairdownstand",
        "lpellixinairdownstand", "pellixminslideback", "pellixmaxslideback", "lpellixjumpstand",
        "lpellixlandstand", "upellixlookup", "upellixlookleft", "upellixlookcenter", "upellixlookright",
        "upellixlookdown", "upellixglassesdown", "upellixglassesup", "pellixjumpstand", "pellixjumpright",
        "pellixjumpleft", "upellixlandstand", "upellixarm", "pellixunarm", "upellixhitfront", "upellixhitback",
        "upellixhitleft", "upellixhitright", "upellixaimup", "upellixaimleft", "upellixaimcenter",
        "upellixaimright", "upellixaimdown", "upellixputonglasses", "upellixtakeoffglasses",
        // The dazed player's and the rope's.
        "upellixstrafeleft", "upellixstraferight", "upellixbackwards", "upellixconfused", "lpellixinair",
    };
    return c;
}

Character ghorm()
{
    Character c;
    c.name = "ghorm";
    c.bones = {{"root", -1, 0.0f, 0.0f, 0.0f}, {"spine", 0, 0.0f, 0.6f, 0.0f}, {"head", 1, 0.0f, 0.5f, 0.0f}};
    const Rgba skin{110, 60, 140, 255};
    c.meshes = {
        box("mghormbody", 1, 0.35f, 0.45f, 0.3f, 0.0f, 0.0f, 0.0f, "ghorm_skin.png", skin),
        box("mghormeyeL", 2, 0.05f, 0.05f, 0.01f, 0.1f, 0.05f, 0.31f, "ghorm_face.png", WHITE),
        box("mghormeyeR", 2, 0.05f, 0.05f, 0.01f, -0.1f, 0.05f, 0.31f, "ghorm_face.png", WHITE),
        box("mghormmouth", 2, 0.1f, 0.03f, 0.01f, 0.0f, -0.1f, 0.31f, "ghorm_face.png", WHITE),
        box("mghormshadow", 0, 0.4f, 0.01f, 0.4f, 0.0f, 0.0f, 0.0f, "", {0, 0, 0, 255}),
        box("mghormhead", 2, 0.3f, 0.25f, 0.3f, 0.0f, 0.0f, 0.0f, "ghorm_skin.png", skin),
    };
    c.animations = {"ghormidle", "ghormstonesloop", "ghormangry", "ghormstoneswurf", "ghormsprung", "ghormlanding01"};
    return c;
}

Character dottie()
{
    Character c;
    c.name = "dottie";
    c.bones = {{"root", -1, 0.0f, 0.0f, 0.0f}, {"head", 0, 0.0f, 0.5f, 0.0f}};
    const Rgba skin{90, 170, 90, 255};
    c.meshes = {
        box("mdottiebody", 0, 0.2f, 0.3f, 0.2f, 0.0f, 0.3f, 0.0f, "dottie_skin.png", skin),
        box("mdottieeyel", 1, 0.04f, 0.04f, 0.01f, 0.06f, 0.1f, 0.21f, "dottie_face.png", WHITE),
        box("mdottieeyer", 1, 0.04f, 0.04f, 0.01f, -0.06f, 0.1f, 0.21f, "dottie_face.png", WHITE),
        box("mdottiemouth", 1, 0.06f, 0.02f, 0.01f, 0.0f, 0.0f, 0.21f, "dottie_face.png", WHITE),
    };
    c.animations = {"dottiewalk", "dottieidle", "dottiestar", "dottiecovered",
                    "dottiethrow", "dottiecover", "dottieshowup", "dottiejump"};
    return c;
}

void copyFile(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: pebblewick_assetgen <assets directory> <TrueType font>\n");
        return 2;
    }
    try {
        const fs::path assets = argv[1];
        const fs::path textures = assets / "textures" / "generated";
        const fs::path soundFolder = assets / "sounds";
        const fs::path musicFolder = assets / "music";
        const fs::path characterFolder = assets / "character";
        for (const fs::path& folder : {textures, soundFolder, musicFolder, characterFolder})
            fs::create_directories(folder);

        for (const PictureEntry& entry : PICTURES)
            draw(entry, textures);
        drawAchievementIcons(textures);
        drawMenuPictures(textures);

        for (const SoundEntry& entry : sounds())
            writeOggVorbis((soundFolder / (entry.file + ".ogg")).string(),
                           synthesize(entry.seconds, entry.frequency, entry.noise, unsigned(entry.file.size()), RATE),
                           RATE);
        writeMusic(musicFolder);

        for (const Character& character : {pellix(), ghorm(), dottie()})
            writeCharacter(character, characterFolder.string());

        // The game's two faces: the level screens' and the GUI's.
        copyFile(argv[2], textures / "pebblewick_officialfont.ttf");
        copyFile(argv[2], textures / "sans.ttf");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pebblewick_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
