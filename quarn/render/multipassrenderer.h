#pragma once

#include <ostream>
#include <vector>

#include "quarn/render/backend/commandlist.h"
#include "quarn/render/renderpass.h"

namespace quarn::graphics {
class Display;
}

namespace quarn::render {

// The passes of a compiled frame. compile asks each enabled pass for its
// back-end commands; whoever drives the frame prepares the list once, marks
// the renderer compiled and executes the list every frame. Changing the
// pass list or a compile-relevant pass property clears the compiled flag.
class MultiPassRenderer
{
public:
    using PassList = std::vector<RenderPassRefPtr>;

    MultiPassRenderer() = default;
    MultiPassRenderer(const MultiPassRenderer&) = delete;
    MultiPassRenderer& operator=(const MultiPassRenderer&) = delete;
    ~MultiPassRenderer();

    // Null is ignored; the pass belongs to this renderer afterwards.
    void addPass(RenderPass* pass);
    // Null is ignored; removes every entry of the pass.
    void removePass(RenderPass* pass);
    void removeAllPasses();

    // Replaces the command list by the commands of the enabled passes, each
    // set up once first.
    void compile();
    // compile, prepareCommands and the compiled flag, when not compiled.
    void compileIfNeeded(quarn::graphics::Display& display);
    // Compiles when needed and executes the commands.
    void execute(quarn::graphics::Display& display);
    // The passes, each pass's own commands and the compiled commands.
    void dump(std::ostream& out);

    bool isCompiled() const { return m_compiled; }
    void setCompiled(bool compiled) { m_compiled = compiled; }
    bool isStatisticsEnabled() const { return m_statisticsEnabled; }
    void setStatisticsEnabled(bool enabled);
    const PassList& getPasses() const { return m_passes; }
    backend::CommandList& commands() { return m_commands; }
    const backend::CommandList& commands() const { return m_commands; }

private:
    void compileInto(backend::CommandList& commands);

    PassList m_passes;
    backend::CommandList m_commands;
    bool m_compiled = false;
    bool m_statisticsEnabled = false;
};

} // namespace quarn::render
