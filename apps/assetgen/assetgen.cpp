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
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/assetgen/boardpictures.h"
#include "apps/assetgen/characterwriter.h"
#include "apps/assetgen/languagewords.h"
#include "apps/assetgen/menupictures.h"
#include "apps/assetgen/oggwriter.h"
#include "apps/assetgen/pickuppictures.h"
#include "apps/assetgen/picture.h"
#include "apps/assetgen/textwriter.h"

namespace fs = std::filesystem;
using namespace quarn::assetgen;

namespace {

// Goes both to synthesize, which makes the samples, and to writeOggVorbis, which stores them. The
// two must get the same rate, or sounds would play at the wrong pitch and length.
constexpr int RATE = 22050;

// Chooses the drawing step in draw(). Card and Frame both put an ink frame on the filled picture
// and differ in its thickness: a sixteenth of the height, at least 2, against an eighth, at least
// 1.
enum class Style { Card, Disc, Gradient, Stripes, Solid, Frame };

// One row of PICTURES, turned into one file by draw(). The ending of the file name also chooses
// the format: ".dds" goes to saveDds, everything else to savePng.
struct PictureEntry
{
    const char* file;
    int width, height;
    Style style;
    Rgba colour;
};

// Shared colours as red, green, blue and alpha. DUST is the one among these eight that is not
// fully opaque, so pictures made from it let the background through.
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
    {"crystal.png", 64, 64, Style::Gradient, {150, 80, 230, 255}},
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
};

struct Colouring
{
    const char* prefix;
    Rgba colour;
};

// The icons of the thirty built-in achievements, by their icon names, with
// the achievements' titles.
const std::pair<const char*, const char*> ACHIEVEMENT_ICONS[] = {
    {"iconachieve01", "Stone Collector"},
    {"iconachieve02", "The Boringness Continues"},
    {"iconachieve03", "Stones No. 1"},
    {"iconachieve04", "Stones No. 2"},
    {"iconachieve05", "Stones No. 3"},
    {"iconachieve06", "Stones No. 4"},
    {"iconachieve07", "Stones No. 5"},
    {"iconachieve08", "Juke Boxing"},
    {"iconachieve09", "Tape Afficionado"},
    {"iconachieve10", "Saw the Creatorers"},
    {"iconachieve11", "Mr Fizz"},
    {"iconachieve12", "Your Cutness"},
    {"iconachieve13", "Parlicious"},
    {"iconachieve14", "Ueberpar"},
    {"iconachieve15", "Rubble Maker"},
    {"iconachieve16", "Mr Burst"},
    {"iconachieve17", "Your Burstness"},
    {"iconachieve18", "Can't Handle This"},
    {"iconachieve19", "No Pull for Me, Sir!"},
    {"iconachieve20", "Fireangst"},
    {"iconachieve21", "Oldschooler"},
    {"iconachieve22", "Call Me Done!"},
    {"iconachieve23", "Gambler!"},
    {"iconachieve_tut02", "Pest Control"},
    {"iconachieve_tutinvinc", "Invincible Pupil"},
    {"iconachieve_cliffinvinc", "Invincible Cliffhanger"},
    {"iconachieve_bridgeinvinc", "Invincible Runner"},
    {"iconachieve_pyramidinvinc", "Invincible Explorer"},
    {"iconachieve_insideinvinc", "Invincible Ghosthunter"},
    {"iconachieve_endinvinc", "Invincible Fighter"},
};

// Each icon with its title, once more in each other language whose title
// differs ("de_" before the file's name); returns those entries of the
// menus' language lists, by language.
std::map<std::string, std::string> drawAchievementIcons(const fs::path& folder,
                                                        const std::map<std::string, LanguageWords>& languages,
                                                        const TextWriter& writer)
{
    // at() throws std::out_of_range when the table has no "en" column. main catches that and ends
    // with exit code 1, before an icon is drawn.
    const LanguageWords& english = languages.at("en");
    // A language gets a key here once one of its titles differs from the English one. A language
    // without such a title is absent from the result rather than present with an empty string.
    std::map<std::string, std::string> translated;
    int i = 0;
    for (const auto& [icon, title] : ACHIEVEMENT_ICONS) {
        ++i;
        const std::string name = std::string("achievements_") + icon + ".png";
        // Captures i by reference, so it sees the number of the icon being handled. The English
        // icon and its translations therefore get the same colours and differ in their words
        // alone.
        const auto drawIcon = [&](const std::string& words, const fs::path& path) {
            // A clear rim, where the highlight behind the icon under the
            // pointer shows.
            Picture face(108, 108, PAPER);
            // The colour moves with the icon's number: the first gets red 47 and green 195, the
            // thirtieth red 250 and green 50. A thirty-first would compute red 257, which wraps to
            // 1 in std::uint8_t, so a longer list needs smaller steps.
            face.rectangle(4, 4, 104, 104, Rgba{std::uint8_t(40 + i * 7), std::uint8_t(200 - i * 5), 120, 255});
            // Covers the middle of the coloured square and leaves a band of it 6 pixels wide, from
            // 4 to 10 on each side. The order matters: drawn first, this light ground would vanish
            // under the colour.
            face.rectangle(10, 10, 98, 98, Rgba{250, 244, 226, 255});
            face.frame(3, INK);
            writer.write(face, words, 12, 12, 96, 96, 24, INK);
            // The face is 108 pixels wide and is pasted at 10, which leaves 10 clear pixels on
            // each side of the 128. Changing one of these sizes means changing the offset too.
            Picture picture(128, 128, Rgba{0, 0, 0, 0});
            picture.paste(face, 10, 10);
            picture.savePng(path.string());
        };
        drawIcon(english.word(title), folder / name);
        for (const auto& [language, words] : languages) {
            // English is skipped because its icon has just been written without a prefix. A title
            // equal to the English one gets neither a file nor an entry.
            if (language == "en" || words.word(title) == english.word(title))
                continue;
            drawIcon(words.word(title), folder / (language + "_" + name));
            // Adds one finished line to the language's text, in the order of the icon table. For
            // "de" and iconachieve01 it maps textures.menu.achievements.iconachieve01 to
            // de_achievements_iconachieve01.png. The file name must be put together just as in the
            // drawIcon call above, or the entry would point to a picture that does not exist.
            translated[language] += std::string("        [\"textures.menu.achievements.") + icon + "\"] = \"" +
                                    language + "_" + name + "\",\n";
        }
    }
    // The padlock is a picture of its own on a clear ground and holds no words, so one file serves
    // every language.
    drawAchievementLock((folder / "achievement_locked.png").string());
    return translated;
}

// The screens between the menus and the levels: their grounds with their
// words; the game writes its numbers over them.
void drawScreenPictures(const fs::path& folder, const LanguageWords& words, const TextWriter& writer)
{
    // The names on the logos are passed as they stand, not looked up in words, so they do not
    // depend on the language.
    drawLogo((folder / "logos_logo0.png").string(), writer, "Pebblewick", "a Quarn game");
    drawLogo((folder / "logos_logo1.png").string(), writer, "Quarn", "engine of Pebblewick");

    Picture loading(512, 256, SKY);
    loading.gradient({70, 90, 120, 255}, {40, 50, 70, 255});
    writer.write(loading, "Pebblewick", SCREEN_LEFT, 16, SCREEN_RIGHT, 80, 56, {255, 240, 200, 255});
    // Unlike the title above it, this word comes from the language table. It becomes part of the
    // picture, so a changed translation shows only after the generator has run again.
    writer.write(loading, words.word("Loading"), SCREEN_LEFT, 80, SCREEN_RIGHT, 120, 30, {200, 215, 240, 255});
    // A light band under the game's dark progress line.
    loading.rectangle(0, 180, 512, 224, {226, 220, 200, 255});
    loading.savePng((folder / "levelloadingscreen.png").string());

    Picture end(512, 256, SKY);
    end.gradient({90, 70, 50, 255}, {60, 45, 30, 255});
    writer.write(end, words.word("Level complete"), SCREEN_LEFT, 12, SCREEN_RIGHT, 60, 40, {255, 240, 200, 255});
    end.savePng((folder / "levelend_background.png").string());

    // The english member is the key for the word lookup as well as the English text, so it has to
    // match the language table's wording.
    const struct
    {
        const char* file;
        const char* english;
        Rgba colour;
    } cards[] = {{"levelend_card.png", "Your run", PAPER},
                 {"levelend_cardbest.png", "Best", GLOW},
                 {"levelend_thescore.png", "Score", PAPER}};
    for (const auto& card : cards) {
        Picture picture(256, 256, card.colour);
        picture.frame(6, INK);
        // The heading keeps to rows 10 to 60 of the 256, which leaves the larger, lower part of
        // the card free.
        writer.write(picture, words.word(card.english), 16, 10, 240, 60, 36, INK);
        picture.savePng((folder / card.file).string());
    }
}

// Fills the whole picture with the entry's colour first and then lets the style draw over it. That
// is why Solid has nothing left to do, and why Card and Frame show the colour inside their
// borders.
void draw(const PictureEntry& entry, const fs::path& folder)
{
    Picture picture(entry.width, entry.height, entry.colour);
    // Three quarters of each colour channel, with the alpha kept so that a see-through picture
    // stays equally see-through. SAND, 214, 190, 140, becomes 160, 142, 105. The product is formed
    // in int before the division, so 214 * 3 does not overflow a byte.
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
        // Eight stripes' worth of height: a picture 64 pixels high gets a stripe size of 8. The
        // lower limit of 1 keeps pictures less than 8 pixels high from asking for a size of 0.
        picture.stripes(std::max(1, entry.height / 8), entry.colour, darker);
        break;
    case Style::Frame:
        picture.frame(std::max(1, entry.height / 8), INK);
        break;
    case Style::Solid:
        break;
    }
    const std::string path = (folder / entry.file).string();
    // The length test comes first because size() - 4 is unsigned and would wrap around for a
    // shorter name. For a bare "white.dds" the comparison would start at position 5. It is
    // case-sensitive, so ".DDS" would be saved as PNG.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".dds") == 0)
        picture.saveDds(path);
    else
        picture.savePng(path);
}

// The arguments for one synthesize call and the name of its file. A frequency of 0 with a noise of
// 1.0, as in the radio_noise rows, marks a sound without a tone of its own.
struct SoundEntry
{
    // Without the ".ogg", which main appends. It is a std::string and not a pointer because
    // sounds() builds some names in a buffer that ends with each pass of its loop. main also
    // passes the name's length to synthesize, so renaming a sound can change more than its file
    // name.
    std::string file;
    double seconds;
    double frequency;
    double noise;
};

// Returns the fixed list followed by the numbered impacts. The file names must be unique, since
// main writes one file per entry and a later entry would replace an earlier one.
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
        // The number is padded to two digits and raises the tone by 4 a step: 7 gives
        // ambient_impactstone07 at 60 + 28 = 88. The frequencies run from 64 to 176. The
        // ambient_impactstone without a number in the list above is a separate sound.
        std::snprintf(name, sizeof name, "ambient_impactstone%02d", number);
        list.push_back({name, 0.3, 60.0 + number * 4, 0.85});
    }
    return list;
}

// Writes eighteen files of eight notes at 0.25 seconds, so each tune lasts two seconds.
void writeMusic(const fs::path& folder)
{
    // Tapes 01 to 17 and the retro level's loop: a few bars of a simple tune.
    const double notes[] = {262, 294, 330, 349, 392, 440, 494, 523};
    // Tape 0 stands for the retro loop, which has its own file name below. The numbered tapes
    // begin at 1.
    for (int tape = 0; tape <= 17; ++tape) {
        std::vector<float> samples;
        for (int bar = 0; bar < 8; ++bar) {
            // Each tape walks through the eight notes with its own step, tape + 3, wrapping at 8.
            // Tape 0 steps by 3 and plays notes 0, 3, 6, 1, 4, 7, 2, 5; tape 1 steps by 4 and
            // alternates between 0 and 4; tape 5 steps by 8 and stays on note 0. The fourth
            // argument differs for every note, as bar stays below the factor 31.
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

// Fills a CharacterMesh by position, so the order of the values has to follow the order of that
// struct's members. The alpha of the colour is not passed on.
CharacterMesh box(const std::string& name, int bone, float hx, float hy, float hz, float cx, float cy, float cz,
                  const std::string& texture, Rgba colour)
{
    return {name, bone, hx, hy, hz, cx, cy, cz, texture, colour.r, colour.g, colour.b};
}

// Builds the skeleton first and the meshes after it, because each mesh refers to its bone by the
// index that add() returned.
Character pellix()
{
    Character c;
    c.name = "pellix";
    // Appends a bone and returns its index, which later bones take as their parent. A parent
    // therefore has to be added before its children, and the root passes -1 because it has none.
    auto add = [&c](const std::string& name, int parent, float x, float y, float z) {
        c.bones.push_back({name, parent, x, y, z});
        return int(c.bones.size()) - 1;
    };
    const auto joint = [](const std::string& name) { return "Ref_pellix:pellix_joint_" + name; };
    const int root = add("Ref_pellix:pellix_root", -1, 0.0f, 0.0f, 0.0f);
    // Positions are relative to the parent bone. Going up, 0.95 for the pivot, four spine steps of
    // 0.15 and 0.2 for the head put the head at 1.75. Moving one bone moves everything that hangs
    // from it.
    const int pivot = add(joint("pivot"), root, 0.0f, 0.95f, 0.0f);
    const int spine1 = add(joint("spine1"), pivot, 0.0f, 0.15f, 0.0f);
    const int spine2 = add(joint("spine2"), spine1, 0.0f, 0.15f, 0.0f);
    const int spine3 = add(joint("spine3"), spine2, 0.0f, 0.15f, 0.0f);
    const int spine4 = add(joint("spine4"), spine3, 0.0f, 0.15f, 0.0f);
    const int head = add("Ref_pellix:pellix_head", spine4, 0.0f, 0.2f, 0.0f);
    int hands[2] = {0, 0};
    int side = 0;
    // The sign mirrors the sideways offsets, so both sides share one set of numbers. The first
    // pair spells out its type so that the second can be a plain brace list.
    for (const auto& [letter, sign] : {std::pair<std::string, float>{"R", -1.0f}, {"L", 1.0f}}) {
        const int shoulder1 = add(joint(letter + "_shoulder1"), spine3, sign * 0.12f, 0.1f, 0.0f);
        const int shoulder2 = add(joint(letter + "_shoulder2"), shoulder1, sign * 0.12f, 0.0f, 0.0f);
        const int ellbow = add(joint(letter + "_ellbow"), shoulder2, sign * 0.22f, 0.0f, 0.0f);
        // R is handled first, so hands[0] is the R hand and hands[1] the L hand. The claw bone,
        // the coil and the weapon below rely on that order; swapping the two pairs would move them
        // to the other hand.
        hands[side++] = add(joint(letter + "_hand"), ellbow, sign * 0.22f, 0.0f, 0.0f);
        const int hip = add(joint(letter + "_hip"), pivot, sign * 0.12f, -0.05f, 0.0f);
        const int knee = add(joint(letter + "_knee"), hip, 0.0f, -0.42f, 0.0f);
        add(joint(letter + "_ancle"), knee, 0.0f, -0.42f, 0.0f);
    }
    const int claw = add("Ref_pellix:knarreJoint_kralle", hands[0], -0.1f, 0.0f, 0.1f);
    const Rgba skin{240, 170, 90, 255};
    const Rgba gear{90, 90, 110, 255};
    // The textures are given by bare file name and have to match files written elsewhere in this
    // program. Most are rows of PICTURES, while pellix_radio.png comes from drawRadioDisplay in
    // main. Some parts have an empty name and carry just their colour.
    c.meshes = {
        box("mpellixbody", spine2, 0.2f, 0.35f, 0.14f, 0.0f, 0.0f, 0.0f, "pellix_skin.png", skin),
        box("mpellixrucksack", spine3, 0.16f, 0.2f, 0.08f, 0.0f, 0.0f, -0.2f, "", gear),
        box("mpellixcassette", spine3, 0.05f, 0.03f, 0.02f, 0.1f, 0.0f, -0.3f, "", gear),
        box("mpellixradio", spine3, 0.06f, 0.06f, 0.03f, -0.1f, 0.0f, -0.3f, "pellix_radio.png", gear),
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
    // Plain names, with no movement data attached here. The spelling matters, as a name is all
    // that identifies an animation in this list.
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
    // The parents are typed in as positions in this list: root is 0, spine 1 and head 2. The
    // meshes below use the same numbers, so a bone inserted in the middle means renumbering both.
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
    // Just two bones: the body hangs from the root, 0, and the face parts from the head, 1.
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

// Overwriting is needed for repeated runs, since a plain copy_file reports an error when the
// target exists. Failures throw and end up in main's handler.
void copyFile(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

// Returns 0 on success, 1 when an exception stopped the run and 2 for a wrong number of arguments.
// Files written before an exception stay on the disk, so a failed run can leave a partly filled
// assets directory.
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
        // Has to come before the drawing, as the files are written straight into these folders.
        // Folders that already exist are no error. The localization folder is not among them: it
        // is input, and its two tables are read below.
        for (const fs::path& folder : {textures, soundFolder, musicFolder, characterFolder})
            fs::create_directories(folder);

        const TextWriter writer(argv[2]);
        const LanguageWords menuWords((assets / "localization" / "menu_languagetable.csv").string(), "en");
        const std::string achievementTable = (assets / "localization" / "achievements_languagetable.csv").string();
        // Holds one word list per language found in the table, keyed by the language's name, so
        // that drawAchievementIcons can compare each title with the English one.
        std::map<std::string, LanguageWords> achievementLanguages;
        for (const std::string& language : LanguageWords::languages(achievementTable))
            achievementLanguages.emplace(language, LanguageWords(achievementTable, language));
        for (const PictureEntry& entry : PICTURES)
            draw(entry, textures);
        // Runs before drawMenuPictures, which needs the returned entries to put the translated
        // icons into the language lists.
        const std::map<std::string, std::string> translatedIcons =
            drawAchievementIcons(textures, achievementLanguages, writer);
        // Receives the English list, so these screens are drawn in a single language, unlike the
        // achievement icons.
        drawScreenPictures(textures, menuWords, writer);
        drawPickupPictures(textures);
        // Supplies the texture that pellix()'s radio mesh names.
        drawRadioDisplay((textures / "pellix_radio.png").string());
        const std::string menuTable = (assets / "localization" / "menu_languagetable.csv").string();
        std::map<std::string, LanguageWords> menuLanguages;
        for (const std::string& language : LanguageWords::languages(menuTable))
            menuLanguages.emplace(language, LanguageWords(menuTable, language));
        drawMenuPictures(textures, menuLanguages, writer, translatedIcons);

        for (const SoundEntry& entry : sounds())
            writeOggVorbis((soundFolder / (entry.file + ".ogg")).string(),
                           synthesize(entry.seconds, entry.frequency, entry.noise, unsigned(entry.file.size()), RATE),
                           RATE);
        writeMusic(musicFolder);

        // The three are built here and written one after the other. Their textures were drawn
        // above into another folder, and the characters refer to them by name.
        for (const Character& character : {pellix(), ghorm(), dottie()})
            writeCharacter(character, characterFolder.string());

        // The game's two faces: the level screens' and the GUI's.
        copyFile(argv[2], textures / "pebblewick_officialfont.ttf");
        // The same font file under a second name. It is also the one TextWriter drew the pictures'
        // words with, so the generated pictures and both copies share one typeface.
        copyFile(argv[2], textures / "sans.ttf");
    } catch (const std::exception& e) {
        // Collects failures from everything above, such as a missing language or a file that
        // cannot be copied, and prints the reason to stderr so that a calling build sees both
        // message and exit code.
        std::fprintf(stderr, "pebblewick_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
