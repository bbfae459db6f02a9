#include "apps/pebblewick/scenario/bubble.h"

#include <cmath>

#include "apps/pebblewick/scenario/bubblecontroller.h"
#include "apps/pebblewick/scenario/bubblematerial.h"
#include "apps/pebblewick/scenario/bubbletext.h"
#include "apps/pebblewick/scenario/scenario.h"
#include "apps/pebblewick/scenario/scenariolevel.h"
#include "apps/pebblewick/scenario/weenie.h"
#include "quarn/graphics/texturestate.h"
#include "quarn/objects/grid.h"

namespace quarn::pebblewick {

namespace {

constexpr float BANNER_WIDTH = 326.4f;
constexpr float BANNER_HEIGHT = 81.6f;
constexpr int PROMPT_FONT = 29;

} // namespace

const Bubble::SizeClass Bubble::SIZE_CLASSES[SIZE_CLASS_COUNT] = {
    {512, 512, 387.0f, 387.0f}, {512, 256, 387.0f, 131.0f}, {512, 128, 387.0f, 3.0f},
    {256, 512, 131.0f, 387.0f}, {256, 256, 131.0f, 131.0f}, {256, 128, 131.0f, 3.0f},
    {128, 512, 3.0f, 387.0f},   {128, 256, 3.0f, 131.0f},   {128, 128, 3.0f, 3.0f},
};

int Bubble::sizeClass(float textWidth, float textHeight)
{
    int best = 0;
    float lowest = 1000000.0f;
    for (int row = 0; row < SIZE_CLASS_COUNT; ++row) {
        const float cost =
            std::fabs(textWidth - SIZE_CLASSES[row].fitWidth) + std::fabs(textHeight - SIZE_CLASSES[row].fitHeight);
        if (cost < lowest) {
            lowest = cost;
            best = row;
        }
    }
    return best;
}

std::string Bubble::textureKey(int sizeClass)
{
    const SizeClass& size = SIZE_CLASSES[sizeClass];
    return "textures.bubbles.bubble_" + std::to_string(size.textureWidth) + "x" + std::to_string(size.textureHeight);
}

Bubble::Bubble(ScenarioActor* actor, const std::wstring& text, int location, float distance, bool status,
               double duration)
    : Bubble(actor, text, location, distance, status, duration, ScenarioLevel::currentDirector())
{
}

Bubble::Bubble(ScenarioActor* actor, const std::wstring& text, int location, float distance, bool status,
               double duration, Scenario* scenario)
    : m_actor(actor), m_location(location), m_distance(distance), m_duration(duration), m_status(status)
{
    const float s = screenScale();
    m_text = new BubbleText(text, this, scenario);
    addChild(m_text.get());

    const float textWidth = m_text->getWidth();
    const float textHeight = m_text->getHeight();
    m_sizeClass = sizeClass(textWidth, textHeight);
    const float margin = MARGIN * s;
    m_width = textWidth + margin;
    m_height = textHeight + margin;
    m_text->setTranslationXYZ(margin / 2.0f - m_width / 2.0f, m_height / 2.0f - margin / 2.0f, 10.0f);

    quarn::core::RefPtr<quarn::objects::Grid> background(new quarn::objects::Grid(m_width, m_height, 2, 2));
    background->setMaterial(bubbleShader(bubbleTexture(textureKey(m_sizeClass))).get());
    setVisual(background.get());

    addController(new BubbleController(this));

    const float bw = BANNER_WIDTH * s;
    const float bh = BANNER_HEIGHT * s;
    quarn::core::RefPtr<quarn::objects::Grid> bannerGrid(new quarn::objects::Grid(bw, bh, 2, 2));
    quarn::graphics::ShaderRefPtr bannerShader = bubbleShader(m_actor ? m_actor->emotionTexture() : nullptr);
    bannerShader->getOrCreateTextureState()->setWrap(0, quarn::graphics::TextureUnit::WRAP_CLAMP_TO_EDGE);
    bannerGrid->setMaterial(bannerShader.get());
    m_banner = new quarn::objects::Node(bannerGrid.get());
    const float bannerX = 0.4f * bw - m_width / 2.0f;
    const float bannerY = m_height / 2.0f - 0.2857143f * bh;
    m_banner->setTranslationXYZ(bannerX, bannerY, 1.0f);
    addChild(m_banner.get());
    m_bannerOffsetX = bw / 2.0f - bannerX - m_width / 2.0f;
    m_bannerOffsetY = bh / 2.0f + bannerY - m_height / 2.0f;

    quarn::graphics::Font* promptFont = scenario ? scenario->getFont(PROMPT_FONT) : nullptr;
    const quarn::graphics::Color white =
        scenario ? scenario->color("white") : quarn::graphics::Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_prompt = createTextNode(white, promptFont, L">");
    m_prompt->setTranslationXYZ(textWidth / 3.0f, 2.0f * s * static_cast<float>(PROMPT_FONT) - m_height / 2.0f,
                                10.0f);
    m_prompt->hide(true, true);
    addChild(m_prompt.get());
}

Bubble::~Bubble() = default;

void Bubble::showTail()
{
    if (!m_tailNode) {
        m_tailNode = new quarn::objects::Node();
        m_tailNode->setTranslationXYZ(0.0f, 0.0f, -10.0f);
        const quarn::math::Vector target =
            m_actor ? m_actor->worldPosition() : quarn::math::Vector(0.0f, 0.0f, 0.0f, 1.0f);
        quarn::core::RefPtr<Weenie> tail(new Weenie(target, this));
        m_tailNode->setVisual(tail.get());
        addChild(m_tailNode.get());
    }
    m_tailNode->hide(false, true);
}

void Bubble::showPrompt()
{
    if (m_prompt)
        m_prompt->hide(false, true);
}

} // namespace quarn::pebblewick
