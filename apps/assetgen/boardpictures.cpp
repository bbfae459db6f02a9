#include "apps/assetgen/boardpictures.h"

#include <algorithm>
#include <cmath>

namespace quarn::assetgen {

namespace {

const Rgba PAPER{238, 228, 200, 255};
const Rgba INK{40, 40, 60, 255};
const Rgba CLEAR{0, 0, 0, 0};
const Rgba GLOW{255, 214, 102, 255};
const Rgba EMBER{170, 90, 20, 255};
const Rgba ASH{168, 166, 160, 255};
const Rgba ASH_INK{112, 110, 106, 255};
const Rgba SLOT{214, 208, 192, 255};
const Rgba SLOT_STRIPE{204, 198, 182, 255};
// Sticky tape: pale and see-through.
const Rgba TAPE{240, 232, 180, 170};

// A part of a picture as fractions of its width and height.
struct Box
{
    float x0, y0, x1, y1;
};

struct Pixels
{
    int x0, y0, x1, y1;
};

Pixels pixelsOf(const Picture& picture, Box box)
{
    const auto w = float(picture.width());
    const auto h = float(picture.height());
    return {int(box.x0 * w), int(box.y0 * h), int(box.x1 * w), int(box.y1 * h)};
}

// A card with a frame in the box, clear around it.
void card(Picture& picture, Box box, Rgba fill, Rgba edge)
{
    const Pixels p = pixelsOf(picture, box);
    Picture inner(p.x1 - p.x0, p.y1 - p.y0, fill);
    inner.frame(std::max(2, std::min(inner.width(), inner.height()) / 32), edge);
    picture.paste(inner, p.x0, p.y0);
}

void write(Picture& picture, const TextWriter& writer, const std::string& text, Box box, Rgba ink)
{
    const Pixels p = pixelsOf(picture, box);
    writer.write(picture, text, p.x0, p.y0, p.x1, p.y1, p.y1 - p.y0, ink);
}

// A strip of sticky tape along the box's diagonal from its lower left
// corner to its upper right one, or straight down the box.
void tape(Picture& picture, Box box, bool diagonal)
{
    const Pixels p = pixelsOf(picture, box);
    const float w = float(p.x1 - p.x0);
    const float h = float(p.y1 - p.y0);
    const float half = diagonal ? 0.16f * std::min(w, h) : 0.5f * w;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            const float u = float(x - p.x0) / w;
            const float v = float(y - p.y0) / h;
            // The distance from the strip's middle line, in pixels.
            const float off = diagonal ? std::fabs(u + v - 1.0f) * std::min(w, h) / std::sqrt(2.0f)
                                       : std::fabs(u - 0.5f) * w;
            if (off < half)
                picture.at(x, y) = TAPE;
        }
}

// A board or screen map: a paper board in the part of the window that the
// game's window shows at every size offered (the window starts left of the
// game's window and reaches past its right edge at 5:4 and past its bottom
// at every size).
void drawMap(const std::string& path)
{
    Picture picture(512, 512, CLEAR);
    const Pixels p = pixelsOf(picture, {0.04f, 0.0f, 0.96f, 0.64f});
    Picture board(p.x1 - p.x0, p.y1 - p.y0, PAPER);
    board.gradient(PAPER, {214, 196, 160, 255});
    board.frame(4, {150, 120, 80, 255});
    picture.paste(board, p.x0, p.y0);
    picture.savePng(path);
}

// A screen's title: its word on a clear ground with a line under it, where
// no card or edge of the game's window covers it.
void drawHeading(const std::string& path, const TextWriter& writer, const std::string& word, int width, int height,
                 Box box)
{
    Picture picture(width, height, CLEAR);
    write(picture, writer, word, box, INK);
    const Pixels p = pixelsOf(picture, box);
    picture.rectangle(p.x0, p.y1, p.x1, p.y1 + std::max(2, height / 24), INK);
    picture.savePng(path);
}

struct LevelPicture
{
    const char* button;
    const char* english;
    Rgba sky;
    Rgba ground;
    Rgba rock;
    // The lit and the shaded side of the crystal.
    Rgba crystal;
    Rgba crystalShade;
    // The demo's yard: a striped wall along the horizon and its tall
    // leaning crystal, in place of two rocks and a small crystal.
    bool yard;
};

const Rgba ROCK{128, 120, 112, 255};
const Rgba PURPLE{150, 80, 230, 255};
const Rgba PURPLE_SHADE{120, 60, 200, 255};

// The levels of the board by their buttons, with their names and colours.
// The retro run plays the demo's yard, so its card shows that yard as the
// game draws it: a blue sky, white ground, light striped walls and the
// grey crystal.
const LevelPicture LEVELS[] = {
    {"levelrun", "Retro run", {158, 187, 225, 255}, {250, 250, 250, 255}, {224, 222, 216, 255},
     {150, 150, 150, 255}, {124, 124, 124, 255}, true},
    {"level01", "Tutorial", {150, 190, 235, 255}, {170, 200, 120, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
    {"level02", "Cliff", {120, 150, 200, 255}, {150, 140, 130, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
    {"level03", "Bridge", {170, 180, 220, 255}, {120, 110, 100, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
    {"level04", "Pyramid", {240, 190, 120, 255}, {220, 190, 120, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
    {"level05", "Inside", {60, 60, 80, 255}, {110, 100, 90, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
    {"level06", "Final fight", {150, 80, 70, 255}, {100, 80, 70, 255}, ROCK, PURPLE, PURPLE_SHADE, false},
};

// Where a level's card keeps its ink: clear of the title on its left, of
// the score card below and of the window's right edge at 5:4.
const Box LEVEL_CARD{0.15f, 0.03f, 0.87f, 0.88f};

const LevelPicture* levelOf(const std::string& button)
{
    for (const LevelPicture& level : LEVELS)
        if (button == level.button)
            return &level;
    return nullptr;
}

// The demo's yard as the player first sees it: a striped wall across the
// horizon and, in front of it, the crystal leaning to the right, its lit
// face and its shaded edge under a dark cap.
void drawYard(Picture& scene, int horizon, const LevelPicture& level)
{
    const Rgba stripe{196, 194, 188, 255};
    const int wall = scene.height() / 6;
    scene.rectangle(0, horizon, scene.width(), scene.height(), level.ground);
    for (int y = horizon - wall; y < horizon; ++y)
        scene.rectangle(0, y, scene.width(), y + 1, (horizon - y) / 4 % 2 ? stripe : level.rock);
    const int foot = horizon + scene.height() / 8;
    const int top = horizon - scene.height() * 2 / 5;
    const int width = scene.width() / 9;
    for (int y = top; y < foot; ++y) {
        // Leaning: the top stands a crystal's width right of the foot.
        const int left = scene.width() * 4 / 10 + (foot - y) * width / (foot - top);
        const bool cap = y < top + width / 3;
        scene.rectangle(left, y, left + width, y + 1, cap ? INK : level.crystal);
        scene.rectangle(left + width, y, left + width + width / 4, y + 1, cap ? INK : level.crystalShade);
    }
}

// A level's card: its name over a picture of its place, rocks and a crystal
// under its sky, or the demo's yard.
void drawLevelCard(const std::string& path, const TextWriter& writer, const std::string& name,
                   const LevelPicture& level)
{
    Picture picture(512, 512, CLEAR);
    card(picture, LEVEL_CARD, PAPER, INK);
    write(picture, writer, name, {0.2f, 0.06f, 0.82f, 0.2f}, INK);
    const Pixels view = pixelsOf(picture, {0.2f, 0.24f, 0.82f, 0.82f});
    Picture scene(view.x1 - view.x0, view.y1 - view.y0, level.sky);
    const int horizon = scene.height() * 3 / 5;
    if (level.yard) {
        drawYard(scene, horizon, level);
    } else {
        scene.gradient(level.sky, {240, 240, 250, 255});
        scene.rectangle(0, horizon, scene.width(), scene.height(), level.ground);
        scene.rectangle(scene.width() / 10, horizon - 70, scene.width() / 10 + 40, horizon + 10, level.rock);
        scene.rectangle(scene.width() * 6 / 10, horizon - 50, scene.width() * 6 / 10 + 60, horizon + 20,
                        level.rock);
        for (int y = 0; y < 80; ++y) {
            const int half = y < 30 ? y / 2 : (80 - y) * 3 / 10;
            for (int x = -half; x < half; ++x)
                scene.at(scene.width() * 4 / 10 + x, horizon - 60 + y) = x < 0 ? level.crystal : level.crystalShade;
        }
    }
    scene.frame(3, INK);
    picture.paste(scene, view.x0, view.y0);
    picture.savePng(path);
}

// A level's button: its name, locked ("x"), idle ("n") or lit ("a").
void drawLevelButton(const std::string& path, const TextWriter& writer, const std::string& name, char look)
{
    Picture picture(128, 128, CLEAR);
    const Box box{0.04f, 0.04f, 0.96f, 0.96f};
    Rgba ink = INK;
    if (look == 'x') {
        card(picture, box, ASH, ASH_INK);
        ink = ASH_INK;
    } else if (look == 'a') {
        card(picture, box, GLOW, EMBER);
        ink = {90, 30, 0, 255};
    } else {
        card(picture, box, PAPER, INK);
    }
    write(picture, writer, name, {0.12f, 0.2f, 0.88f, 0.8f}, ink);
    picture.savePng(path);
}

// The preview before a level is pointed at: an empty slot where the cards
// appear.
void drawEmptySlot(const std::string& path, Box box)
{
    Picture picture(512, 512, CLEAR);
    const Pixels p = pixelsOf(picture, box);
    Picture slot(p.x1 - p.x0, p.y1 - p.y0, SLOT);
    slot.stripes(16, SLOT, SLOT_STRIPE);
    slot.frame(8, ASH_INK);
    picture.paste(slot, p.x0, p.y0);
    picture.savePng(path);
}

// The score card, one pixel a menu unit: a heading and the captions of
// the five statistics left of the labels the game writes them in (their
// tops at 140 to 345 units, from 590 units on), within the part that the
// game's window shows at 5:4 and above its bottom edge even while the menu
// settles a few pixels low.
void drawScoreCard(const std::string& path, const LanguageWords& words, const TextWriter& writer)
{
    Picture picture(1024, 512, CLEAR);
    card(picture, {0.0f, 0.0f, 0.78f, 0.93f}, PAPER, INK);
    writer.write(picture, words.word("Score"), 330, 24, 580, 110, 60, INK);
    const struct
    {
        const char* english;
        int top;
    } captions[] = {{"Best time", 140}, {"Boring stones", 195}, {"Tapes", 245}, {"Cuts", 295}, {"Deaths", 345}};
    // Each caption ends where its label begins.
    for (const auto& caption : captions) {
        const std::string text = words.word(caption.english) + ":";
        const int width = std::min(500, int(writer.lineWidth(text, 30.0f)) + 4);
        writer.write(picture, text, 570 - width, caption.top - 4, 570, caption.top + 34, 30, INK);
    }
    picture.savePng(path);
}

// A manual page of the possessions: the tool's name where neither the
// "How to play" label (top left) nor the four steps (below the middle)
// lie, and the steps' numbers beside their texts; the radio's page has its
// name on the left, away from its three lines on the right half.
void drawManual(const std::string& path, const TextWriter& writer, const std::string& word, bool radio)
{
    Picture picture(1024, 256, CLEAR);
    card(picture, {0.04f, 0.0f, 0.96f, 0.97f}, PAPER, INK);
    if (radio) {
        write(picture, writer, word, {0.08f, 0.3f, 0.42f, 0.9f}, INK);
    } else {
        write(picture, writer, word, {0.3f, 0.06f, 0.7f, 0.45f}, INK);
        const float steps[] = {390.0f, 740.0f, 1140.0f, 1515.0f};
        for (int i = 0; i < 4; ++i) {
            const float x = steps[i] / 2048.0f;
            write(picture, writer, std::to_string(i + 1), {x - 0.04f, 0.6f, x - 0.005f, 0.8f}, EMBER);
        }
    }
    picture.savePng(path);
}

// The "How to play" label on the manual page: a strip of tape with the
// words, no button.
void drawHowTo(const std::string& path, const LanguageWords& words, const TextWriter& writer)
{
    Picture picture(512, 128, CLEAR);
    picture.rectangle(8, 16, 504, 112, TAPE);
    write(picture, writer, words.word("How to play"), {0.06f, 0.2f, 0.94f, 0.8f}, INK);
    picture.savePng(path);
}

// Where a possession's card keeps its ink: right of the icons' last
// column, left of the window's right edge at 5:4, above the manual page.
const Box ITEM_CARD{0.13f, 0.02f, 0.86f, 0.9f};

// The possessions' names, by their item keys.
std::string itemWord(const std::string& item, const LanguageWords& words)
{
    const std::pair<const char*, const char*> names[] = {
        {"battery", "Battery"}, {"goggles", "Goggles"}, {"hook", "Claw"}, {"rucksack", "Radio"},
        {"tool", "Tool"}, {"rocket", "Rocket"}, {"duzovevezu", "Duzovev Ezu"}, {"boringstone", "Boring stone"},
    };
    if (item.rfind("tape_", 0) == 0)
        return words.word("Tape") + " " + item.substr(5);
    for (const auto& [key, english] : names)
        if (item == key)
            return words.word(english);
    return std::string();
}

void drawItemCard(const std::string& path, const TextWriter& writer, const std::string& word)
{
    Picture picture(512, 512, CLEAR);
    card(picture, ITEM_CARD, PAPER, INK);
    write(picture, writer, word, {0.3f, 0.06f, 0.82f, 0.24f}, INK);
    picture.savePng(path);
}

bool startsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

} // namespace

std::vector<std::string> boardOnlyKeys()
{
    std::vector<std::string> keys;
    for (const LevelPicture& level : LEVELS) {
        for (const char* look : {"x", "n", "a"})
            keys.push_back(std::string("textures.menu.selectlevel.button") + level.button + look);
        keys.push_back(std::string("textures.menu.selectlevel.card") + level.button);
    }
    keys.push_back("textures.menu.possessions.manuals.battery");
    keys.push_back("textures.menu.possessions.manuals.rocket");
    return keys;
}

bool drawBoardPicture(const std::string& key, const std::string& path, const LanguageWords& words,
                      const TextWriter& writer)
{
    const std::string name = startsWith(key, "textures.menu.") ? key.substr(14) : std::string();
    if (name == "selectlevel.card" || name == "possessions.map" || name == "achievements.map") {
        drawMap(path);
    } else if (name == "selectlevel.title") {
        drawHeading(path, writer, words.word("Select level"), 512, 64, {0.04f, 0.1f, 0.8f, 0.85f});
    } else if (name == "possessions.title") {
        drawHeading(path, writer, words.word("Possessions"), 512, 64, {0.04f, 0.1f, 0.8f, 0.85f});
    } else if (name == "achievements.title") {
        // Its window starts left of the game's window: the word starts
        // a tenth in.
        drawHeading(path, writer, words.word("Achievements"), 1024, 128, {0.1f, 0.2f, 0.55f, 0.8f});
    } else if (name == "selectlevel.cardempty") {
        drawEmptySlot(path, LEVEL_CARD);
    } else if (name == "selectlevel.scorecard") {
        drawScoreCard(path, words, writer);
    } else if (name == "selectlevel.tapeleft" || name == "possessions.tape") {
        // Over a card's upper left corner.
        Picture picture(256, 256, CLEAR);
        tape(picture, {0.0f, 0.0f, 0.6f, 0.6f}, true);
        picture.savePng(path);
    } else if (name == "selectlevel.taperight") {
        // Down over the score card's upper edge, above its first label.
        Picture picture(128, 512, CLEAR);
        tape(picture, {0.25f, 0.02f, 0.75f, 0.5f}, false);
        picture.savePng(path);
    } else if (startsWith(name, "selectlevel.button") && levelOf(name.substr(18, name.size() - 19))) {
        const std::string button = name.substr(18, name.size() - 19);
        drawLevelButton(path, writer, words.word(levelOf(button)->english), name.back());
    } else if (startsWith(name, "selectlevel.card") && levelOf(name.substr(16))) {
        const LevelPicture& level = *levelOf(name.substr(16));
        drawLevelCard(path, writer, words.word(level.english), level);
    } else if (name == "possessions.manuals.howto") {
        drawHowTo(path, words, writer);
    } else if (name == "possessions.manuals.rucksack") {
        drawManual(path, writer, words.word("Radio"), true);
    } else if (name == "possessions.manuals.tool" || name == "possessions.manuals.battery" ||
               name == "possessions.manuals.rocket") {
        drawManual(path, writer, itemWord(name.substr(20), words), false);
    } else if (name == "possessions.cards.empty") {
        drawEmptySlot(path, ITEM_CARD);
    } else if (startsWith(name, "possessions.cards.")) {
        drawItemCard(path, writer, itemWord(name.substr(18), words));
    } else {
        return false;
    }
    return true;
}

void drawAchievementLock(const std::string& path)
{
    Picture picture(64, 64, CLEAR);
    const Rgba metal{70, 70, 80, 235};
    // A small padlock in the lower right corner, clear of the icon's
    // name: the shackle's ring, then the body with its keyhole.
    for (int y = 36; y < 48; ++y)
        for (int x = 42; x < 58; ++x) {
            const float d = std::hypot(float(x) - 49.5f, float(std::min(y, 44)) - 44.0f);
            if (d > 4.0f && d < 6.5f)
                picture.at(x, y) = metal;
        }
    picture.rectangle(41, 46, 59, 60, metal);
    picture.rectangle(49, 50, 51, 56, CLEAR);
    picture.savePng(path);
}

} // namespace quarn::assetgen
