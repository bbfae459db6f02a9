#include "apps/assetgen/menupictures.h"

#include "apps/assetgen/boardpictures.h"
#include "apps/assetgen/creditspicture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <tuple>

namespace quarn::assetgen {

namespace {

namespace fs = std::filesystem;

const Rgba PAPER{238, 228, 200, 255};
const Rgba GLOW{255, 214, 102, 255};
const Rgba EMBER{170, 90, 20, 255};
const Rgba ASH{168, 166, 160, 255};
const Rgba ASH_INK{112, 110, 106, 255};
const Rgba INK{40, 40, 60, 255};
const Rgba CLEAR{0, 0, 0, 0};

// How a picture looks: the button states, and the plain pieces around them.
enum class Look {
    Plain,      // a paper card with its word
    Inactive,   // a button at rest
    Active,     // a button under the pointer
    Disabled,   // a button that cannot be pressed
    Empty,      // a slot with nothing in it yet
    Sticker,    // a clear ground behind a sticker button
    Highlight,  // a glowing frame on a clear ground
    Backdrop,   // a board or panel behind the buttons
    Bubble,     // a speech bubble's ground, written on by the game
    Knob,       // a slider's thumb or a small round mark
    Tail,       // the dot trail from a speech bubble to its speaker
    Line,       // a slider's track
    Black,
    Thumb,      // a thumb at the left edge of a clear ground, holding the map
};

struct Card
{
    std::string english; // looked up in the language table; empty for none
    std::string extra;   // appended as it is (numbers)
    int width = 256;
    int height = 128;
    Look look = Look::Plain;
    // The part of the picture the word takes, as fractions of its height.
    float top = 0.0f;
    float bottom = 1.0f;
    // A clear border round the card, as a fraction of each side, and one
    // more on its left.
    float margin = 0.0f;
    float clearLeft = 0.0f;
    // Where the word's part ends on the right, as a fraction of the width:
    // left of a card that lies over this one.
    float right = 1.0f;
};

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The button's state from the end of its key, taken off the name.
Look stateOf(std::string& name)
{
    const std::pair<const char*, Look> states[] = {
        {"inactive", Look::Inactive}, {"active", Look::Active}, {"disabled", Look::Disabled},
        {"empty", Look::Empty},       {"full", Look::Inactive}, {"over", Look::Active},
    };
    for (const auto& [suffix, look] : states)
        if (endsWith(name, suffix)) {
            name.resize(name.size() - std::string(suffix).size());
            return look;
        }
    return Look::Plain;
}

// The menu buttons' words, by the method or picture name in their keys.
const std::map<std::string, std::string> BUTTON_WORDS = {
    {"newgame", "New game"},   {"continuegame", "Continue"}, {"showmenu", "Open the menu"},
    {"selectlevel", "Select level"}, {"gainment", "Achievements"}, {"controls", "Controls"},
    {"options", "Options"},    {"credits", "Credits"},        {"quit", "Quit"},
    {"close", "Resume"},       {"restart", "Restart"},        {"possessions", "Possessions"},
    {"mainmenu", "Main menu"}, {"back", "Back"},              {"apply", "Apply"},
    {"reset", "Reset"},        {"ok", "OK"},                  {"yes", "Yes"},
    {"no", "No"},
};

// The possessions' names, by their item keys.
const std::map<std::string, std::string> ITEM_WORDS = {
    {"battery", "Battery"}, {"goggles", "Goggles"}, {"hook", "Claw"},
    {"rucksack", "Radio"},  {"tool", "Tool"},       {"rocket", "Rocket"},
    {"duzovevezu", "Duzovev Ezu"}, {"boringstone", "Boring stone"}, {"howto", "How to play"},
};

// The single pictures of the menus, by their keys without "textures.".
const std::map<std::string, Card> SINGLE_CARDS = {
    {"menu.common.boxno", {"", "", 64, 64, Look::Inactive}},
    {"menu.common.boxyes", {"\xE2\x9C\x93", "", 64, 64, Look::Inactive}},
    {"menu.common.combopaperclip", {"", "", 64, 128, Look::Line}},
    {"menu.common.comboselection", {"", "", 256, 256, Look::Backdrop}},
    {"menu.common.scrolldownactive", {"\xE2\x96\xBC", "", 64, 64, Look::Active}},
    {"menu.common.scrolldowninactive", {"\xE2\x96\xBC", "", 64, 64, Look::Inactive}},
    {"menu.common.scrollupactive", {"\xE2\x96\xB2", "", 64, 64, Look::Active}},
    {"menu.common.scrollupinactive", {"\xE2\x96\xB2", "", 64, 64, Look::Inactive}},
    {"menu.common.slider", {"", "", 64, 64, Look::Knob}},
    {"menu.common.sliderline", {"", "", 256, 16, Look::Line}},
    {"menu.common.sticker", {"", "", 256, 256, Look::Sticker}},
    {"menu.slider", {"", "", 64, 64, Look::Knob}},
    {"menu.sliderline", {"", "", 256, 16, Look::Line}},
    {"menu.controls.alreadyinuse", {"Already in use", "", 512, 64, Look::Disabled}},
    {"menu.controls.grabkeyinput", {"Press a key", "", 512, 64, Look::Active}},
    {"menu.controls.map", {"", "", 256, 256, Look::Backdrop}},
    // Drawn by drawControlsMouse; described for its size.
    {"menu.controls.mouse", {"", "", 512, 128, Look::Plain}},
    {"menu.controls.title", {"Controls", "", 512, 128, Look::Plain}},
    {"menu.dialogs.sure", {"Are you sure?", "", 512, 256, Look::Plain, 0.05f, 0.4f}},
    {"menu.dialogs.reloadyesno", {"Restart the game with the new settings?", "", 512, 256, Look::Plain, 0.05f, 0.4f}},
    {"menu.dialogs.selectyesno", {"Play this level?", "", 512, 256, Look::Plain, 0.05f, 0.4f}},
    // Also the ground of each controls row, 1100 by 58: wide enough that
    // its frame stays a thin line there and leaves the row's label clear.
    {"menu.empty", {"", "", 512, 64, Look::Backdrop}},
    {"menu.handleftfingers", {"", "", 128, 128, Look::Knob}},
    // As tall as its window is to its width; the thumb keeps clear of the
    // buttons it lies in front of.
    {"menu.handleftthumb", {"", "", 128, 256, Look::Thumb}},
    {"menu.mainmenu.menuinactive", {"Menu", "", 512, 256, Look::Backdrop, 0.1f, 0.6f}},
    {"menu.mainmenu.showmenumap", {"Open the menu", "", 512, 256, Look::Inactive}},
    {"menu.markercontrols", {"", "", 256, 32, Look::Highlight}},
    {"menu.menumap", {"", "", 256, 512, Look::Backdrop}},
    {"menu.options.map", {"", "", 256, 256, Look::Backdrop}},
    {"menu.options.title", {"Options", "", 512, 128, Look::Plain}},
    {"menu.possessions.manuals.empty", {"", "", 512, 128, Look::Backdrop}},
    // The level buttons' key stem, which the code names; each level has
    // its own pictures.
    {"menu.selectlevel.button", {"", "", 128, 128, Look::Inactive}},
    {"menu.achievements.over", {"", "", 128, 128, Look::Highlight}},
    // The scripted demo menu's.
    {"backBallon", {"", "", 256, 256, Look::Backdrop}},
    {"backNormal", {"Back", "", 256, 128, Look::Inactive}},
    {"backOver", {"Back", "", 256, 128, Look::Active}},
    {"black", {"", "", 16, 16, Look::Black}},
    {"emptyButton", {"", "", 256, 128, Look::Inactive}},
    {"fullscreenOff", {"Fullscreen off", "", 256, 64, Look::Inactive}},
    {"fullscreenOn", {"Fullscreen on", "", 256, 64, Look::Active}},
    {"introText", {"Press a key", "", 512, 128, Look::Plain}},
    {"musicOff", {"Music off", "", 256, 64, Look::Inactive}},
    {"musicOn", {"Music on", "", 256, 64, Look::Active}},
    {"options", {"Options", "", 256, 128, Look::Plain}},
    {"vsyncOff", {"Vsync off", "", 256, 64, Look::Inactive}},
    {"vsyncOn", {"Vsync on", "", 256, 64, Look::Active}},
    {"credits", {"Credits", "", 256, 128, Look::Plain}},
    {"bubbles.weenie", {"", "", 64, 64, Look::Tail}},
};

// The picture size of a main menu button, as wide and high as the button.
std::pair<int, int> mainMenuSize(const std::string& method)
{
    if (method == "quit" || method == "mainmenu")
        return {256, 256};
    if (method == "credits")
        return {256, 128};
    if (method == "showmenu")
        return {512, 256};
    return {512, 128};
}

Card describe(const std::string& fullKey)
{
    const std::string key = fullKey.substr(std::string("textures.").size());
    if (const auto single = SINGLE_CARDS.find(key); single != SINGLE_CARDS.end())
        return single->second;

    const auto after = [&key](const std::string& prefix) {
        return key.rfind(prefix, 0) == 0 ? key.substr(prefix.size()) : std::string();
    };
    Card card;
    if (std::string method = after("menu.mainmenu."); !method.empty()) {
        card.look = stateOf(method);
        std::tie(card.width, card.height) = mainMenuSize(method);
        card.english = BUTTON_WORDS.at(method);
        // In the pause menu the Options card lies over the top of Quit's,
        // and its left end past the screen's edge; the main menu's card
        // over its right end.
        if (method == "quit") {
            card.top = 0.4f;
            card.bottom = 0.95f;
            card.right = 0.8f;
        }
        if (method == "options")
            card.clearLeft = 0.05f;
    } else if (std::string name = after("menu.common.sticker"); !name.empty()) {
        // Behind a sticker button, seen round its card: clear, for the
        // button's own pictures carry its word.
        card.width = card.height = 256;
        card.look = Look::Sticker;
    } else if (std::string name = after("menu.common."); !name.empty()) {
        // A sticker button: its state and its word, drawn in front of its
        // sticker; its clear border may lie past the screen's edge.
        card.width = card.height = 256;
        card.look = stateOf(name);
        card.english = BUTTON_WORDS.at(name);
        card.margin = 0.1875f;
    } else if (std::string name = after("menu.dialogs."); !name.empty()) {
        card.width = card.height = 256;
        card.look = stateOf(name);
        card.english = BUTTON_WORDS.at(name);
    } else if (std::string name = after("menu.possessions.icons."); !name.empty()) {
        card.width = card.height = 128;
        card.look = stateOf(name);
        if (name.rfind("tape_", 0) == 0) {
            card.english = "Tape";
            card.extra = " " + name.substr(5);
        } else {
            card.english = ITEM_WORDS.at(name);
        }
    } else if (std::string name = after("menu.possessions.cards."); !name.empty()) {
        card.width = card.height = 256;
        card.top = 0.05f;
        card.bottom = 0.3f;
        if (name.rfind("tape_", 0) == 0) {
            card.english = "Tape";
            card.extra = " " + name.substr(5);
        } else {
            card.english = ITEM_WORDS.at(name);
        }
    } else if (std::string name = after("bubbleimages.tape_"); !name.empty()) {
        card.width = card.height = 128;
        card.english = "Tape";
        card.extra = " " + name;
    } else if (std::string actor = after("actors."); !actor.empty()) {
        // The banner over a speech bubble: the speaker's name, whatever the
        // mood; names stay as they are in every language.
        card.width = 256;
        card.height = 64;
        card.extra = actor.substr(0, actor.find('_'));
        card.extra[0] = char(std::toupper(static_cast<unsigned char>(card.extra[0])));
    } else if (std::string size = after("bubbles.bubble_"); !size.empty()) {
        // Half the size the key names is fine enough for a plain ground.
        int width = 0, height = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2)
            throw std::runtime_error("no bubble size in " + fullKey);
        card.width = width / 2;
        card.height = height / 2;
        card.look = Look::Bubble;
    } else {
        throw std::runtime_error("no picture for " + fullKey);
    }
    return card;
}

Picture paintCard(const Card& card, const std::string& text, const TextWriter& writer)
{
    if (card.margin > 0.0f || card.clearLeft > 0.0f) {
        Card inner = card;
        const int left = int(float(card.width) * card.clearLeft);
        const int mx = int(float(card.width) * card.margin);
        const int my = int(float(card.height) * card.margin);
        inner.width -= 2 * mx + left;
        inner.height -= 2 * my;
        inner.margin = inner.clearLeft = 0.0f;
        Picture painted = paintCard(inner, text, writer);
        Picture picture(card.width, card.height, CLEAR);
        for (int y = 0; y < inner.height; ++y)
            for (int x = 0; x < inner.width; ++x)
                picture.at(x + mx + left, y + my) = painted.at(x, y);
        return picture;
    }
    const int w = card.width;
    const int h = card.height;
    const int edge = std::max(2, std::min(w, h) / 24);
    Picture picture(w, h, PAPER);
    Rgba ink = INK;
    switch (card.look) {
    case Look::Plain:
    case Look::Inactive:
        picture.frame(edge, INK);
        break;
    case Look::Active:
        picture = Picture(w, h, GLOW);
        picture.frame(edge * 2, EMBER);
        ink = {90, 30, 0, 255};
        break;
    case Look::Disabled:
        picture = Picture(w, h, ASH);
        picture.frame(edge, ASH_INK);
        ink = ASH_INK;
        break;
    case Look::Empty:
        picture = Picture(w, h, {214, 208, 192, 255});
        picture.stripes(std::max(1, h / 16), {214, 208, 192, 255}, {204, 198, 182, 255});
        picture.frame(edge, ASH_INK);
        ink = ASH_INK;
        break;
    case Look::Sticker:
        picture = Picture(w, h, CLEAR);
        break;
    case Look::Highlight:
        picture = Picture(w, h, CLEAR);
        picture.frame(edge * 2, GLOW);
        break;
    case Look::Backdrop:
        picture.gradient(PAPER, {214, 196, 160, 255});
        picture.frame(edge, {150, 120, 80, 255});
        break;
    case Look::Bubble:
        // The game writes the bubbles' words in white.
        picture = Picture(w, h, {32, 38, 60, 230});
        picture.frame(std::max(2, std::min(w, h) / 32), PAPER);
        break;
    case Look::Knob:
        picture = Picture(w, h, CLEAR);
        picture.softDisc({240, 180, 120, 255});
        break;
    case Look::Tail:
        picture = Picture(w, h, CLEAR);
        picture.softDisc({32, 38, 60, 230});
        break;
    case Look::Line:
        picture = Picture(w, h, {120, 100, 80, 255});
        break;
    case Look::Black:
        picture = Picture(w, h, {0, 0, 0, 255});
        break;
    case Look::Thumb: {
        picture = Picture(w, h, CLEAR);
        Picture thumb(w / 5, w / 5, CLEAR);
        thumb.softDisc({240, 180, 120, 255});
        for (int y = 0; y < thumb.height(); ++y)
            for (int x = 0; x < thumb.width(); ++x)
                picture.at(x, y + h / 10) = thumb.at(x, y);
        break;
    }
    }
    if (!text.empty()) {
        const int margin = std::max(edge * 3, w / 16);
        const int y0 = int(card.top * float(h)) + edge;
        const int y1 = int(card.bottom * float(h)) - edge;
        const int x1 = std::min(w - margin, int(card.right * float(w)));
        writer.write(picture, text, margin, y0, x1, y1, std::max(12, (y1 - y0) * 3 / 5), ink);
    }
    return picture;
}

void drawCard(const Card& card, const std::string& text, const TextWriter& writer, const std::string& path)
{
    paintCard(card, text, writer).savePng(path);
}

// The options screen's board: each control's word beside the place the
// screen puts the control, in menu units of the 2048-unit board.
void drawOptionsMap(const std::string& path, const LanguageWords& words, const TextWriter& writer)
{
    struct Label
    {
        const char* english;
        int x0, y0, x1, y1;
    };
    const Label labels[] = {
        {"Music", 130, 272, 500, 336},      {"Sound", 130, 364, 500, 428},
        {"Resolution", 250, 516, 620, 580}, {"Fullscreen", 250, 585, 620, 649},
        {"Vsync", 250, 680, 620, 744},      {"Quality", 250, 783, 640, 847},
        {"Brightness", 250, 871, 640, 935},
    };
    constexpr int SIZE = 1024;
    constexpr float SCALE = SIZE / 2048.0f;
    Picture picture(SIZE, SIZE, PAPER);
    picture.gradient(PAPER, {214, 196, 160, 255});
    picture.frame(SIZE / 24, {150, 120, 80, 255});
    for (const Label& label : labels)
        writer.write(picture, words.word(label.english), int(label.x0 * SCALE), int(label.y0 * SCALE),
                     int(label.x1 * SCALE), int(label.y1 * SCALE), int((label.y1 - label.y0) * SCALE * 0.7f), INK);
    picture.savePng(path);
}

// The controls screen's mouse box: the words of the slider and the check box
// that lie at its right end, each in the line of its control, ending where
// the control begins.
void drawControlsMouse(const std::string& path, const LanguageWords& words, const TextWriter& writer)
{
    // 512 by 128 units, drawn 1:1; the slider starts 510 units in on the
    // upper line, the check box 500 units in on the lower one.
    Picture picture(512, 128, PAPER);
    picture.frame(4, INK);
    writer.write(picture, words.word("Sensitivity"), 16, 6, 500, 56, 36, INK);
    writer.write(picture, words.word("Invert mouse"), 16, 60, 490, 118, 36, INK);
    picture.savePng(path);
}

// The pictures drawn with words of their own rather than as one card.
using BoardDrawer = void (*)(const std::string&, const LanguageWords&, const TextWriter&);
const std::map<std::string, BoardDrawer> WORDED_BOARDS = {
    {"textures.menu.options.map", drawOptionsMap},
    {"textures.menu.controls.mouse", drawControlsMouse},
};

bool sameBytes(const fs::path& a, const fs::path& b)
{
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

} // namespace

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
          "common.sliderline", "common.sticker", "controls.alreadyinuse", "controls.grabkeyinput", "controls.map",
          "controls.mouse", "controls.title", "dialogs.noactive", "dialogs.noinactive", "dialogs.reloadyesno",
          "dialogs.selectyesno", "dialogs.sure", "dialogs.yesactive", "dialogs.yesinactive", "empty",
          "handleftfingers", "handleftthumb", "mainmenu.menuinactive", "mainmenu.showmenumap", "markercontrols",
          "menumap", "options.map", "options.title", "possessions.cards.empty", "possessions.manuals.empty",
          "possessions.manuals.howto", "possessions.manuals.rucksack", "possessions.manuals.tool",
          "possessions.map", "possessions.tape", "possessions.title", "selectlevel.button", "selectlevel.card",
          "selectlevel.cardempty", "selectlevel.scorecard", "selectlevel.tapeleft", "selectlevel.taperight",
          "selectlevel.title", "slider", "sliderline", "team.map", "achievements.map", "achievements.over",
          "achievements.title"})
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
    for (const char* actor : {"pellix", "radio", "ghorm", "dottie"})
        for (const char* mood : {"arrogant", "excited", "fear", "furious", "happy", "normal", "pain", "question"})
            add(std::string("textures.actors.") + actor + "_" + mood);
    for (const std::string& key : boardOnlyKeys())
        add(key);
    return keys;
}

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

void drawMenuPictures(const fs::path& folder, const std::map<std::string, LanguageWords>& languages,
                      const TextWriter& writer, const std::map<std::string, std::string>& otherTranslated)
{
    const LanguageWords& english = languages.at("en");
    std::string script = "-- Generated with the pictures it names: the menus' and bubbles' textures.\n"
                         "menutextures = {\n";
    // The other languages' entries, by language.
    std::map<std::string, std::string> translated = otherTranslated;
    for (const std::string& key : menuAndBubbleKeys()) {
        const std::string file = fileForKey(key);
        if (key == "textures.fenwyr") {
            drawLogo((folder / file).string(), writer, "Pebblewick", "a Quarn game");
        } else if (key == "textures.menu.team.map") {
            // The credits screen shows the credits the credits stage plays.
            const fs::path script = folder.parent_path().parent_path() / "scripts" / "08credits.lua";
            drawCreditsPicture((folder / file).string(), readCreditsLines(script.string()), writer);
        } else if (drawBoardPicture(key, (folder / file).string(), english, writer)) {
            // A board picture of another language is kept where its words differ.
            for (const auto& [language, words] : languages) {
                if (language == "en")
                    continue;
                const fs::path own = folder / (language + "_" + file);
                drawBoardPicture(key, own.string(), words, writer);
                if (sameBytes(own, folder / file)) {
                    fs::remove(own);
                    continue;
                }
                translated[language] += "        [\"" + key + "\"] = \"" + language + "_" + file + "\",\n";
            }
        } else {
            const Card card = describe(key);
            // Signs (ticks and arrows) are no words and stay as they are.
            const bool sign = !card.english.empty() && static_cast<unsigned char>(card.english[0]) >= 0x80;
            const bool worded = !card.english.empty() && !sign;
            const auto board = WORDED_BOARDS.find(key);
            const auto draw = [&](const LanguageWords& words, const std::string& path) {
                if (board != WORDED_BOARDS.end())
                    board->second(path, words, writer);
                else
                    drawCard(card, (worded ? words.word(card.english) : card.english) + card.extra, writer, path);
            };
            draw(english, (folder / file).string());
            for (const auto& [language, words] : languages) {
                const bool differs = board != WORDED_BOARDS.end() ||
                                     (worded && words.word(card.english) != english.word(card.english));
                if (language == "en" || !differs)
                    continue;
                draw(words, (folder / (language + "_" + file)).string());
                translated[language] += "        [\"" + key + "\"] = \"" + language + "_" + file + "\",\n";
            }
        }
        script += "    [\"" + key + "\"] = \"" + file + "\",\n";
    }
    script += "}\n-- The pictures whose words differ in another language, by language.\nmenulanguages = {\n";
    for (const auto& [language, entries] : translated)
        script += "    " + language + " = {\n" + entries + "    },\n";
    script += "}\nreturn menutextures\n";
    std::FILE* out = std::fopen((folder / "menutextures.lua").string().c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write menutextures.lua");
    std::fwrite(script.data(), 1, script.size(), out);
    std::fclose(out);
}

void drawLogo(const std::string& path, const TextWriter& writer, const std::string& name, const std::string& line)
{
    Picture picture(512, 256, {0, 0, 0, 255});
    picture.gradient({40, 70, 120, 255}, {15, 25, 50, 255});
    // A crystal's facets above the name.
    for (int y = 20; y < 90; ++y) {
        const int half = y < 55 ? (y - 20) : (90 - y);
        for (int x = 256 - half; x < 256 + half; ++x)
            picture.at(x, y) = x < 256 ? Rgba{150, 210, 240, 255} : Rgba{100, 170, 210, 255};
    }
    writer.write(picture, name, SCREEN_LEFT, 96, SCREEN_RIGHT, 190, 80, {255, 240, 200, 255});
    writer.write(picture, line, SCREEN_LEFT, 190, SCREEN_RIGHT, 240, 32, {170, 200, 240, 255});
    picture.savePng(path);
}

} // namespace quarn::assetgen
