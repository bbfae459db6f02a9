#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "quarn/core/bufferedstreambuffer.h"
#include "quarn/core/shell.h"
#include "quarn/core/stats/statfilter.h"
#include "quarn/graphics/displaylistener.h"
#include "quarn/graphics/font.h"
#include "quarn/input/inputbindingset.h"
#include "quarn/input/textinputbinding.h"
#include "quarn/logic/action.h"
#include "quarn/objects/node.h"
#include "quarn/visuals/text.h"

namespace quarn::framework {

// The on-screen console: text lines placed in screen pixels, the latest log
// lines and a prompt. While shown it takes the keyboard over, swapping the
// input manager's bindings for its own text input.
class Console : public quarn::objects::Node,
                public quarn::input::TextInputListener,
                public quarn::graphics::DisplayListener
{
public:
    // A line placed at pixel (x, y) from the top-left corner of the screen.
    struct TextLine
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        quarn::objects::NodeRefPtr node;
        quarn::core::RefPtr<quarn::objects::Visual> visual;
    };

    // Appends what streams write to its console's log.
    class StreamBuffer : public quarn::io::BufferedStreamBuffer
    {
    public:
        StreamBuffer() : BufferedStreamBuffer(80) {}
        void setConsole(Console* console) { m_console = console; }

    protected:
        void writeLine(const std::string& text) override;

    private:
        quarn::core::RefPtr<Console> m_console;
    };

    Console();
    ~Console() override;

    // A white text line, shown whether or not the console is.
    TextLine* addText(std::int32_t x, std::int32_t y, const std::string& text);
    // Nothing for a text that is not the console's.
    void removeText(quarn::visuals::Text* text);
    void processKey(std::int32_t key);
    // A text line showing a statistic, fed through the filter chain when
    // one is given. Throws StatNotFoundException for an unknown statistic
    // (the empty line stays).
    TextLine* addStat(std::int32_t x, std::int32_t y, const std::string& group, const std::string& name,
                      quarn::core::StatFilter* chain = nullptr, const std::string& prefix = "",
                      const std::string& suffix = "", int precision = 0);

    // A graph of the display's frame rate at (0, y), `width` pixels wide and
    // as many samples long, fed through the filter chain when one is given.
    // Throws StatNotFoundException (nothing is placed) while the display
    // publishes no frame rate.
    TextLine* addStatGraph(std::int32_t y, float width, quarn::core::StatFilter* chain = nullptr);
    // A bar at (0, 8) with one segment for each of two "profiler"
    // statistics, which are created when missing.
    TextLine* addStatBar(const std::string& first, const std::string& second, float width);

    quarn::graphics::Font* getFont() const { return m_font.get(); }
    void setFont(quarn::graphics::Font* font);
    quarn::core::Shell* getShell() const { return m_shell.get(); }
    void setShell(quarn::core::Shell* shell);
    bool isInputEnabled() const { return m_inputEnabled; }
    void setInputEnabled(bool enabled);
    std::uint32_t getLineCount() const { return m_lineCount; }
    void setLineCount(std::uint32_t count);
    quarn::input::InputBindingSet* getDefaultInputBinding();

    // The log keeps only its newest lines, so it cannot grow without bound.
    std::size_t getMaxLogLines() const { return m_maxLogLines; }
    void setMaxLogLines(std::size_t count);
    void appendLog(const std::string& text);
    const std::deque<std::string>& logLines() const { return m_log; }
    const std::vector<std::string>& history() const { return m_history; }
    const std::u16string& promptText() const { return m_promptText->getText(); }
    // The texts of the log lines, top to bottom.
    std::vector<std::u16string> shownLogLines() const;

    // The lines stand in device coordinates, which no camera's view culls
    // them by: they are always inside, the console itself (drawing nothing)
    // outside, and rays pass through all of it.
    void traverse(quarn::objects::Visitor& visitor, int code) override;
    void traverseCull(quarn::objects::Visitor& visitor, const quarn::math::Frustum& frustum) override;
    void traverseIntersectImpl(quarn::objects::Visitor& visitor, const quarn::math::Ray& ray) override;

    void viewportChanged(std::int32_t width, std::int32_t height);
    void resized(std::uint32_t width, std::uint32_t height) override { viewportChanged(width, height); }

private:
    TextLine* place(std::int32_t x, std::int32_t y, quarn::objects::Node* node);
    void position(TextLine& line);
    void unplace(TextLine* line);
    static quarn::core::Stat& requireStat(const std::string& group, const std::string& name);
    static void attach(quarn::core::Stat& stat, quarn::core::StatFilter* chain, quarn::core::StatListener* last);
    void refreshLogLines();
    void execute(const std::string& command);
    void updatePrompt();

    quarn::graphics::FontRefPtr m_font;
    quarn::core::RefPtr<quarn::core::Shell> m_shell;
    quarn::objects::NodeRefPtr m_linesRoot;
    std::vector<quarn::core::RefPtr<quarn::visuals::Text>> m_texts;
    quarn::core::RefPtr<quarn::visuals::Text> m_promptText;
    TextLine* m_prompt = nullptr;
    std::vector<TextLine*> m_logLines;
    quarn::core::RefPtr<quarn::input::InputBindingSet> m_defaultInputBinding;
    quarn::core::RefPtr<quarn::input::InputBindingSet> m_savedBindings;
    bool m_inputEnabled = false;
    std::uint32_t m_lineCount = 0;
    std::vector<std::string> m_history;
    // Complete log lines, oldest first, and the line still being written.
    std::deque<std::string> m_log;
    std::string m_partial;
    std::size_t m_maxLogLines = 1000;
    std::list<std::unique_ptr<TextLine>> m_placed;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

using ConsoleRefPtr = quarn::core::RefPtr<Console>;

// Shows or hides a console when the action queue runs.
class ShowConsoleAction : public quarn::logic::Action
{
public:
    ShowConsoleAction() = default;
    ShowConsoleAction(Console* console, bool show) : m_console(console), m_show(show) {}
    void perform() override;

private:
    ConsoleRefPtr m_console;
    bool m_show = false;
};

// The console's default shell: "exit" drops the inner shell; other commands
// go to the inner shell when there is one.
class QuarnShell : public quarn::core::Shell
{
public:
    void interpret(const std::string& command, quarn::reflect::Value* result) override;
    void setInnerShell(quarn::core::Shell* shell) { m_inner = shell; }
    quarn::core::Shell* getInnerShell() const { return m_inner.get(); }

private:
    quarn::core::ShellRefPtr m_inner;
};

} // namespace quarn::framework

namespace quarn::objects {
using ConsoleRefPtr = quarn::framework::ConsoleRefPtr;
}
