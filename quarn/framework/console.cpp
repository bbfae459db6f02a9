#include "quarn/framework/console.h"

#include <algorithm>
#include <exception>

#include "quarn/core/logger.h"
#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/stats/statnotfoundexception.h"
#include "quarn/framework/stattextupdater.h"
#include "quarn/graphics/display.h"
#include "quarn/input/inputdevice.h"
#include "quarn/input/inputmanager.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/statbar.h"
#include "quarn/visuals/statgraph.h"

namespace quarn::framework {

using quarn::visuals::Text;

namespace {

constexpr int CODE_OUTSIDE = 0;
constexpr int CODE_INSIDE = 1;

std::u16string widenLatin1(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    for (unsigned char c : text)
        wide.push_back(char16_t(c));
    return wide;
}

} // namespace

Console::Console() : m_font(quarn::graphics::Font::courierFont()), m_shell(new QuarnShell), m_linesRoot(new Node)
{
    addChild(m_linesRoot.get());
    m_promptText = new Text;
    m_promptText->setFont(m_font.get());
    m_promptText->setText(u"> _");
    quarn::objects::NodeRefPtr node = new Node;
    node->setVisual(m_promptText.get());
    node->hide(true, true);
    m_prompt = place(0, 0, node.get());
    m_prompt->visual = m_promptText.get();
    setLineCount(10);
    if (quarn::graphics::Display::displayCreated()) {
        quarn::graphics::Display& display = quarn::graphics::Display::instance();
        viewportChanged(std::int32_t(display.width()), std::int32_t(display.height()));
        display.addListener(this);
    }
}

// The display keeps plain pointers to its listeners.
Console::~Console()
{
    if (quarn::graphics::Display::displayCreated())
        quarn::graphics::Display::instance().removeListener(this);
}

Console::TextLine* Console::place(std::int32_t x, std::int32_t y, Node* node)
{
    auto line = std::make_unique<TextLine>();
    line->x = x;
    line->y = y;
    line->node = node;
    m_linesRoot->addChild(node);
    position(*line);
    m_placed.push_back(std::move(line));
    return m_placed.back().get();
}

// The console draws in device coordinates; one unit of a line's content is
// one pixel.
void Console::position(TextLine& line)
{
    if (m_width <= 0 || m_height <= 0)
        return;
    const float w = float(m_width);
    const float h = float(m_height);
    line.node->setTranslationXYZ(2.0f * float(line.x) / w - 1.0f, 1.0f - 2.0f * float(line.y) / h, 0.0f);
    line.node->setScaleXYZ(2.0f / w, 2.0f / h, 1.0f);
}

void Console::unplace(TextLine* line)
{
    m_linesRoot->removeChild(line->node.get());
    m_placed.remove_if([line](const std::unique_ptr<TextLine>& placed) { return placed.get() == line; });
}

void Console::viewportChanged(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
    for (const auto& line : m_placed)
        position(*line);
}

void Console::traverse(quarn::objects::Visitor& visitor, int)
{
    accept(visitor, CODE_OUTSIDE);
    // By index: a visitor may change the children while it walks.
    for (std::size_t i = 0; i < getChildren().size(); ++i)
        quarn::objects::NodeRefPtr(getChildren()[i])->traverse(visitor, CODE_INSIDE);
}

void Console::traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum&)
{
    traverse(visitor, CODE_INSIDE);
}

void Console::traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray&)
{
    Node::traverse(visitor, CODE_OUTSIDE);
}

Console::TextLine* Console::addText(std::int32_t x, std::int32_t y, const std::string& text)
{
    quarn::core::RefPtr<Text> visual = new Text;
    visual->setText(widenLatin1(text));
    visual->setFont(m_font.get());
    visual->setColor(quarn::graphics::Color(1, 1, 1, 1));
    m_texts.push_back(visual);
    quarn::objects::NodeRefPtr node = new Node;
    node->setVisual(visual.get());
    TextLine* line = place(x, y, node.get());
    line->visual = visual.get();
    return line;
}

Console::TextLine* Console::addStat(std::int32_t x, std::int32_t y, const std::string& group,
                                    const std::string& name, quarn::core::StatFilter* chain,
                                    const std::string& prefix, const std::string& suffix, int precision)
{
    TextLine* line = addText(x, y, "");
    quarn::core::Stat& stat = requireStat(group, name);
    quarn::core::RefPtr<StatTextUpdater> updater = new StatTextUpdater;
    updater->setText(static_cast<Text*>(line->visual.get()));
    updater->setPrefix(prefix);
    updater->setSuffix(suffix);
    updater->setPrecision(precision);
    attach(stat, chain, updater.get());
    return line;
}

Console::TextLine* Console::addStatGraph(std::int32_t y, float width, quarn::core::StatFilter* chain)
{
    quarn::core::Stat& stat = requireStat("display", "fps");
    quarn::core::RefPtr<quarn::visuals::StatGraph> graph = new quarn::visuals::StatGraph;
    graph->setWidth(width);
    graph->setHeight(100.0f);
    graph->setSampleCount(std::int32_t(width));
    quarn::core::RefPtr<quarn::visuals::StatGraphUpdater> updater = new quarn::visuals::StatGraphUpdater(graph.get());
    updater->setWindowSize(std::uint32_t(std::max(graph->getSampleCount(), 0)));
    attach(stat, chain, updater.get());
    quarn::objects::NodeRefPtr node = new Node;
    node->setVisual(graph.get());
    TextLine* line = place(0, y, node.get());
    line->visual = graph.get();
    return line;
}

Console::TextLine* Console::addStatBar(const std::string& first, const std::string& second, float width)
{
    quarn::core::RefPtr<quarn::visuals::StatBar> bar = new quarn::visuals::StatBar;
    bar->values().assign(2, 0.0f);
    const std::string* names[] = {&first, &second};
    for (std::uint32_t i = 0; i < 2; ++i) {
        quarn::core::Stat& stat = quarn::core::Statistics::instance().getStat("profiler", names[i]->c_str());
        quarn::core::RefPtr<quarn::visuals::StatBarUpdater> updater = new quarn::visuals::StatBarUpdater(bar.get(), i);
        updater->setWindowSize(1);
        stat.addListener(updater.get());
    }
    bar->setWidth(width);
    bar->setHeight(8.0f);
    quarn::objects::NodeRefPtr node = new Node;
    node->setVisual(bar.get());
    TextLine* line = place(0, 8, node.get());
    line->visual = bar.get();
    return line;
}

quarn::core::Stat& Console::requireStat(const std::string& group, const std::string& name)
{
    using quarn::core::Identifier;
    quarn::core::Stat* stat = quarn::core::Statistics::instance().findStat(Identifier::encodeName(group.c_str()),
                                                                           Identifier::encodeName(name.c_str()));
    if (!stat)
        throw quarn::core::StatNotFoundException(group, name);
    return *stat;
}

// The listener goes behind the chain's last filter and the chain's head
// listens to the statistic; without a chain the listener listens itself.
void Console::attach(quarn::core::Stat& stat, quarn::core::StatFilter* chain, quarn::core::StatListener* last)
{
    if (!chain) {
        stat.addListener(last);
        return;
    }
    quarn::core::StatFilter* tail = chain;
    while (auto* next = dynamic_cast<quarn::core::StatFilter*>(tail->getNext()))
        tail = next;
    tail->setNext(last);
    stat.addListener(chain);
}

void Console::removeText(Text* text)
{
    for (auto it = m_texts.begin(); it != m_texts.end(); ++it) {
        if (it->get() != text)
            continue;
        for (const auto& line : m_placed)
            if (line->visual.get() == text) {
                unplace(line.get());
                break;
            }
        m_texts.erase(it);
        return;
    }
}

void Console::setLineCount(std::uint32_t count)
{
    if (count == m_lineCount)
        return;
    m_lineCount = count;
    for (TextLine* line : m_logLines)
        unplace(line);
    m_logLines.clear();
    const std::int32_t h = std::int32_t(m_font->getLineHeight());
    std::int32_t y = h / 2;
    for (std::uint32_t i = 0; i < count; ++i, y += h) {
        quarn::core::RefPtr<Text> visual = new Text;
        visual->setFont(m_font.get());
        quarn::objects::NodeRefPtr node = new Node;
        node->setVisual(visual.get());
        node->hide(!m_inputEnabled, true);
        TextLine* line = place(0, y, node.get());
        line->visual = visual.get();
        m_logLines.push_back(line);
    }
    m_prompt->y = y;
    position(*m_prompt);
    refreshLogLines();
}

void Console::setFont(quarn::graphics::Font* font)
{
    if (font == m_font.get())
        return;
    m_font = font;
    for (const auto& line : m_placed)
        if (auto* text = dynamic_cast<Text*>(line->visual.get()))
            text->setFont(font);
}

void Console::setShell(quarn::core::Shell* shell)
{
    if (shell && shell != m_shell.get())
        m_shell = shell;
}

quarn::input::InputBindingSet* Console::getDefaultInputBinding()
{
    if (!m_defaultInputBinding) {
        m_defaultInputBinding = new quarn::input::InputBindingSet;
        quarn::core::RefPtr<quarn::input::TextInputBinding> text = new quarn::input::TextInputBinding;
        if (quarn::input::InputManager::exists())
            text->setDevice(quarn::input::InputManager::instance().getDevice(quarn::input::Keyboard::IDENTIFIER));
        text->setListener(this);
        m_defaultInputBinding->addInputBinding(text.get());
    }
    return m_defaultInputBinding.get();
}

void Console::setInputEnabled(bool enabled)
{
    if (enabled == m_inputEnabled)
        return;
    QUARN_LOG(LOG_INFO) << (enabled ? "Activating console" : "Shutting down console") << std::endl;
    m_inputEnabled = enabled;
    m_prompt->node->hide(!enabled, true);
    for (TextLine* line : m_logLines)
        line->node->hide(!enabled, true);
    quarn::input::InputManager& input = quarn::input::InputManager::getOrCreateInstance();
    if (!enabled) {
        if (m_savedBindings)
            m_savedBindings->loadBindings();
        return;
    }
    if (!m_savedBindings)
        m_savedBindings = new quarn::input::InputBindingSet;
    m_savedBindings->saveBindings();
    input.clearInputBindings();
    input.addInputBinding(getDefaultInputBinding());
    refreshLogLines();
}

void Console::setMaxLogLines(std::size_t count)
{
    m_maxLogLines = count;
    while (m_log.size() > m_maxLogLines)
        m_log.pop_front();
}

void Console::appendLog(const std::string& text)
{
    for (char c : text) {
        if (c != '\n') {
            m_partial.push_back(c);
            continue;
        }
        m_log.push_back(std::move(m_partial));
        m_partial.clear();
        if (m_log.size() > m_maxLogLines)
            m_log.pop_front();
    }
    if (m_inputEnabled)
        refreshLogLines();
}

// The newest line at the bottom; lines above the oldest keep their text.
// Only as many lines as are shown are touched.
void Console::refreshLogLines()
{
    std::size_t available = m_log.size() + (m_partial.empty() ? 0 : 1);
    for (std::size_t i = m_logLines.size(); i-- > 0 && available > 0;) {
        --available;
        const std::string& source = available == m_log.size() ? m_partial : m_log[available];
        static_cast<Text*>(m_logLines[i]->visual.get())->setText(widenLatin1(source));
    }
}

std::vector<std::u16string> Console::shownLogLines() const
{
    std::vector<std::u16string> lines;
    for (const TextLine* line : m_logLines)
        lines.push_back(static_cast<const Text*>(line->visual.get())->getText());
    return lines;
}

void Console::execute(const std::string& command)
{
    try {
        quarn::reflect::Value result;
        m_shell->interpret(command, &result);
        if (!result.empty())
            appendLog(result.toString() + "\n");
    } catch (const std::exception& e) {
        appendLog(std::string(e.what()) + "\n");
    }
}

void Console::processKey(std::int32_t key)
{
    switch (key) {
    case 13: {
        const std::string command = m_text;
        appendLog("> " + command + "\n");
        refreshLogLines();
        execute(command);
        m_history.push_back(command);
        m_text.clear();
        break;
    }
    case 27:
    case 282: {
        // Hidden when the queue runs, not while the key is handled.
        quarn::core::RefPtr<ShowConsoleAction> hide = new ShowConsoleAction(this, false);
        hide->execute();
        break;
    }
    case 96:
    case 275:
    case 276:
        break;
    case 273:
        if (!m_history.empty()) {
            m_text = m_history.back();
            m_history.pop_back();
            m_history.insert(m_history.begin(), m_text);
        }
        break;
    case 274:
        if (!m_history.empty()) {
            m_text = m_history.front();
            m_history.erase(m_history.begin());
            m_history.push_back(m_text);
        }
        break;
    default:
        onCharacter(key);
        break;
    }
    updatePrompt();
}

void Console::updatePrompt() { m_promptText->setText(u"> " + widenLatin1(m_text) + u"_"); }

void Console::StreamBuffer::writeLine(const std::string& text)
{
    if (m_console)
        m_console->appendLog(text);
}

void ShowConsoleAction::perform()
{
    if (m_console)
        m_console->setInputEnabled(m_show);
}

void QuarnShell::interpret(const std::string& command, quarn::reflect::Value* result)
{
    if (command == "exit") {
        m_inner = nullptr;
        return;
    }
    if (m_inner)
        m_inner->interpret(command, result);
}

} // namespace quarn::framework
