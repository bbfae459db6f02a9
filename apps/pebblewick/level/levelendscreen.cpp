/*
 * Builds and runs the results screen of a finished level. The constructor copies the run's
 * progress and notes the next stage; initLevel then lays out the background and prompt and, if the
 * profile has a record for the level, the score table and achievement icons. Update blinks the
 * prompt, or leaves at once in test and bake runs. Both that path and a key release end in leave,
 * which hands over to the next stage.
 */
#include "apps/pebblewick/level/levelendscreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/localization/languagetable.h"
#include "apps/pebblewick/persistence/highscore.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/core/logger.h"
#include "quarn/graphics/alphablendstate.h"
#include "quarn/graphics/cullstate.h"
#include "quarn/graphics/depthbufferstate.h"
#include "quarn/graphics/lightstate.h"
#include "quarn/graphics/pixelbuffer.h"
#include "quarn/graphics/shader.h"
#include "quarn/graphics/texture.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/visuals/quad.h"

namespace quarn::pebblewick {

namespace {

const quarn::graphics::Color SCORE_BLACK(0.0f, 0.0f, 0.0f, 1.0f);

// Turns each byte into one wide character without decoding, so it fits plain ASCII such as digits
// and separators, not translated text.
std::wstring widenScore(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Height over width of the texture; 1 without one.
float textureAspect(const quarn::graphics::Texture* texture)
{
    const quarn::graphics::PixelBuffer* buffer = texture ? texture->getPixelBuffer() : nullptr;
    // A width of zero would divide by zero below, so it counts as square. A texture 1024 wide and
    // 512 high gives 0.5.
    if (!buffer || buffer->getWidth() == 0)
        return 1.0f;
    return static_cast<float>(buffer->getHeight()) / static_cast<float>(buffer->getWidth());
}

quarn::graphics::ShaderRefPtr endImageShader(quarn::graphics::Texture* texture)
{
    quarn::graphics::ShaderRefPtr shader(new quarn::graphics::Shader());
    quarn::graphics::TextureState* textures = shader->getOrCreateTextureState();
    textures->setTexture(0, quarn::graphics::TextureRefPtr(texture));
    textures->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    shader->getOrCreateLightState()->setEnabled(false);
    quarn::graphics::AlphaBlendState* blend = shader->getOrCreateAlphaBlendState();
    blend->setEnabled(true);
    blend->setSourceFactor(quarn::graphics::AlphaBlendState::BLEND_SRC_ALPHA);
    blend->setDestinationFactor(quarn::graphics::AlphaBlendState::BLEND_INV_SRC_ALPHA);
    shader->getOrCreateCullState()->setMode(quarn::graphics::CullState::CULL_NONE);
    // Without the depth buffer the overlapping images do not cut into each other, even though
    // placeImage puts them all at the same z.
    shader->getOrCreateDepthBufferState()->setEnabled(false);
    return shader;
}

} // namespace

LevelEndScreen::LevelEndScreen(Level* level) : LevelScreen(level, "levelendscreen")
{
    const pellix::PlayerProgress* progress = level ? level->getPlayerProgress() : nullptr;
    // Never null from here on: without a level or player an empty progress stands in, and the
    // other methods use m_progress unchecked. Being a copy, it keeps the run's numbers if the
    // player's own progress changes later.
    m_progress = progress ? new pellix::PlayerProgress(*progress) : new pellix::PlayerProgress();
    m_nextStage = level ? level->getNextLevel() : nullptr;
}

LevelEndScreen::~LevelEndScreen() = default;

void LevelEndScreen::initLevel(const std::string& scriptFilename)
{
    LevelScreen::initLevel(scriptFilename);
    addCenteredImage("textures.levelend.background");

    LanguageTable hints;
    parseLanguageTable("assets/localization/hints_languagetable.csv", hints);
    m_pressText = translate(hints, "Press a key");
    m_label = addText(0.455f, 0.784f, m_pressText, getFont(), SCORE_BLACK);
    if (quarn::objects::Node* node = findTextNode(m_label.get()))
        centerHorizontally(*node, *m_label);

    const std::string levelName = getLevel() ? getLevel()->getName() : std::string();
    QUARN_LOG(LOG_INFO) << "Create Level End Screen for level '" << levelName << "' " << std::endl;
    const persistence::PlayerProfile* profile = persistence::PlayerProfile::current();
    const persistence::HighScore* record = findRecord(profile, levelName);
    // Without a record the screen stays at background and prompt: the maxima in the score table
    // come from the record, and the achievements are skipped along with it.
    if (!record)
        return;

    // The score font grows with the screen: a width of 1920 gives size 48.
    m_scoreFont = loadFontOrDefault(static_cast<std::uint32_t>(getScreenWidth() * 0.025f));
    placeImage(1015.0f, 190.0f, 512.0f, "textures.levelend.thescore");
    placeImage(681.0f, 397.0f, 512.0f, "textures.levelend.card");
    // A time of zero means the record holds no finished run yet, so the best card and the best
    // column are left out. The run's own column still appears.
    const bool best = record->time > 0.0;
    if (best)
        placeImage(1159.0f, 394.0f, 512.0f, "textures.levelend.cardbest");
    // A run with cheats does not bring up the leaderboard, but its scores are still shown below.
    if (!m_progress->getCheated())
        persistence::HighScore::showLeaderboard(levelName);
    showScores(*record, best);
    showAchievements(profile);
}

const persistence::HighScore* LevelEndScreen::findRecord(const persistence::PlayerProfile* profile,
                                                         const std::string& levelName)
{
    if (!profile)
        return nullptr;
    // Records carry no name to compare here, only the id derived from the level name, so the name
    // must be the one the record was stored under.
    const std::uint64_t id = persistence::levelLeaderboardId(levelName);
    for (const persistence::HighScore& record : profile->getHighScores())
        if (record.levelId == id)
            return &record;
    return nullptr;
}

void LevelEndScreen::showScores(const persistence::HighScore& record, bool best)
{
    using pellix::PlayerProgress;
    const PlayerProgress& run = *m_progress;
    const int stones = run.getStat(PlayerProgress::STAT_BORING_STONES);
    const int tapes = run.getStat(PlayerProgress::STAT_TAPES);
    const int laser = run.getStat(PlayerProgress::STAT_LASER_USED);
    const int deaths = run.getStat(PlayerProgress::STAT_DEATHS);
    struct Row
    {
        float y;
        std::wstring run;
        std::wstring best;
    };
    // One row per line of the card, top to bottom. The run's column shows stones, tapes and laser
    // uses against the maxima of the record, while time and deaths stand alone; the best column
    // holds bare values.
    const Row rows[] = {
        {0.23671874f, widenScore(pellix::formatTime(run.getPlayTime())), widenScore(pellix::formatTime(record.time))},
        {0.2764375f, formatScore(stones, record.totalBoringStones), std::to_wstring(record.boringStones)},
        {0.31809375f, formatScore(tapes, record.totalTapes), std::to_wstring(record.tapes)},
        {0.35878125f, formatScore(laser, record.laserPar), widenScore(pellix::formatCount(record.laserUses))},
        {0.4004375f, std::to_wstring(deaths), widenScore(pellix::formatCount(record.deaths))},
    };
    for (const Row& row : rows) {
        addFittedText(m_scoreFont.get(), row.run, 0.355f, row.y, 100.0f);
        if (best)
            addFittedText(m_scoreFont.get(), row.best, 0.51f, row.y, 100.0f);
    }
}

std::wstring LevelEndScreen::formatScore(int value, int maximum)
{
    // A record without a total would otherwise read like "3 / 0".
    if (maximum < 1)
        return L"---";
    return std::to_wstring(value) + L" / " + std::to_wstring(maximum);
}

quarn::gui::GuiTextRefPtr LevelEndScreen::addFittedText(quarn::graphics::Font* font, const std::wstring& text, float x,
                                                        float y, float maximumWidth)
{
    quarn::gui::GuiTextRefPtr visual = addText(x, y, text, font, SCORE_BLACK);
    const float width = static_cast<float>(visual->textWidth(visual->getText()));
    quarn::objects::Node* node = findTextNode(visual.get());
    if (width > maximumWidth && node) {
        // Scales both axes alike to keep the letters' proportions. A text 200 wide with a limit of
        // 100 gets h = 0.5; with a font size of 40 it is then lowered by 40 * 0.5 * 0.5 = 10, half
        // the height it lost.
        const float h = maximumWidth / width;
        node->setScaleXYZ(h, h, 1.0f);
        const float lineHeight = font ? static_cast<float>(font->getSize()) : 0.0f;
        const quarn::math::Vector& at = node->getTranslation();
        node->setTranslationXYZ(at.x, at.y - lineHeight * (1.0f - h) * 0.5f, at.z);
    }
    return visual;
}

quarn::objects::Node* LevelEndScreen::placeImage(float x, float y, float size, const std::string& key)
{
    // Null when the key is unknown or names something other than a texture; textureAspect then
    // returns 1.
    auto* texture =
        dynamic_cast<quarn::graphics::Texture*>(quarn::assets::ResourceManager::instance().getResource(key));
    quarn::core::RefPtr<quarn::visuals::Quad> quad(new quarn::visuals::Quad());
    quad->setMaterial(endImageShader(texture).get());
    quarn::objects::NodeRefPtr node(new quarn::objects::Node());
    node->setVisual(quad.get());
    const float w = getScreenWidth();
    const float h = getScreenHeight();
    // The halves are there because the quad reaches one unit to either side of its centre. A size
    // of 512 gives scale 0.25, so on a screen 1920 wide the node is scaled by 240 and the image
    // covers 480.
    const float scale = size / CANVAS_WIDTH;
    node->setScaleXYZ(scale * w * 0.5f, scale * textureAspect(texture) * ASPECT * h * 0.5f, 1.0f);
    // Moves from the canvas, with its origin at the top left and y downwards, to the scene, with
    // its origin in the middle and y upwards. The canvas point (1024, 576) lands on (0, 0), and y
    // = 0 on the upper edge at h / 2.
    node->setTranslationXYZ(w * x / CANVAS_WIDTH - w * 0.5f, h - h * y / CANVAS_HEIGHT - h * 0.5f, -50.0f);
    getScene()->addChild(node.get());
    return node.get();
}

void LevelEndScreen::showAchievements(const persistence::PlayerProfile* profile)
{
    quarn::objects::Node* root = getScene();
    // Takes away the icons of an earlier call, so the method can be repeated without stacking
    // them. An icon no longer under the root is only forgotten.
    for (quarn::objects::Node*& icon : m_iconNodes) {
        if (icon && icon->getParent() == root)
            root->removeChild(icon);
        icon = nullptr;
    }
    const pellix::PlayerProgress::Flags& unlocked = m_progress->getAchievements();
    const int count = static_cast<int>(std::min<std::size_t>(unlocked.size(), MAX_ICONS));
    if (count == 0)
        return;

    constexpr float CELL = 281.6f;
    constexpr float CENTER_X = 933.0f;
    // Up to four icons share one row; more are split in two, the upper row taking the odd one: 5
    // icons give 3 and 2.
    const int rows = count > 4 ? 2 : 1;
    const int perRow = rows == 2 ? (count + 1) / 2 : count;
    // The tightest of three limits wins: the height for all rows, the width for one row, and a
    // largest scale of 0.7. One icon gets 0.7; five get 256 / 563.2, about 0.45, so the step is
    // 128 and the first icon sits at x = 805, y = 616. The width decides only from 15 icons on,
    // when a row holds eight.
    const float l = std::min({256.0f / (rows * CELL), 920.0f / (perRow * CELL), 0.7f});
    float x = CENTER_X - (perRow * CELL - CELL) * l * 0.5f;
    float y = 680.0f - (rows * CELL - CELL) * l * 0.5f;
    const float size = 256.0f * l;
    const float step = CELL * l;
    for (int i = 0; i < count; ++i) {
        std::wstring title;
        std::wstring description;
        std::string icon;
        if (profile)
            profile->getAchievementTexts(unlocked[i], title, description, icon);
        quarn::objects::Node* node = placeImage(x, y, size, "textures.menu.achievements." + icon);
        // RAND_MAX, not 32767: the C library's generator may go far beyond
        // that, which would spin the icons round and round.
        const float r = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX);
        // A quaternion takes half the rotation angle, hence the name: r = 1 gives about 0.087 here
        // and a tilt of 10 degrees.
        const float half = (r - 0.5f) * ICON_TILT_SPAN;
        node->setRotationXYZW(0.0f, 0.0f, std::sin(half), std::cos(half));
        m_iconNodes[i] = node;
        if ((i + 1) % perRow != 0) {
            x += step;
        } else {
            // With five icons the first row ends at i = 2. Two are left, so x becomes 933 - 64 =
            // 869 and the last icon follows at 997, evenly about 933. After the final icon the new
            // position is not used.
            y += step;
            // Centres the icons left for the next row about the middle.
            x = CENTER_X - l * CELL * 0.5f * static_cast<float>(count - i - 2);
        }
    }
}

bool LevelEndScreen::isInteractive()
{
    const settings::SettingsRegistry& settings = kernel::Settings::registryMutable();
    return !settings.getBoolValue("game.test") && !settings.getBoolValue("game.bake");
}

void LevelEndScreen::update(double time, double step)
{
    LevelScreen::update(time, step);
    if (!isInteractive()) {
        leave();
        return;
    }
    if (!m_label)
        return;
    // The prompt shows for the first 0.9 of each second and is blank for the rest: at 12.95 it is
    // gone, at 13.0 back.
    if (time - std::floor(time) < 0.9)
        m_label->setText(toGuiText(m_pressText));
    else
        m_label->setText(std::u16string());
    // The text changes in place, so its mesh has to be marked for rebuilding before the change can
    // be seen.
    m_label->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
}

void LevelEndScreen::onContinue()
{
    // An earlier release is dropped, not kept for later; the player has to press again.
    if (getFrameTime() > 1.0)
        leave();
}

void LevelEndScreen::leave()
{
    StageManager* manager = StageManager::instance();
    if (!manager)
        return;
    // Without a next stage this screen just closes, and what comes then is up to the manager.
    if (m_nextStage)
        manager->activateStage(m_nextStage);
    manager->deactivateStage(this);
}

void LevelEndScreen::deinit()
{
    // The icon pointers own nothing, so they are cleared before the base class takes the screen
    // down.
    m_iconNodes.fill(nullptr);
    LevelScreen::deinit();
    if (StageManager* manager = StageManager::instance())
        manager->removeStage(this);
}

} // namespace quarn::pebblewick
