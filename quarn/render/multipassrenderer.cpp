#include "quarn/render/multipassrenderer.h"

#include <algorithm>
#include <typeinfo>

#include "quarn/core/stats/statistics.h"
#include "quarn/graphics/display.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/render/backend/commands.h"

namespace quarn::render {

MultiPassRenderer::~MultiPassRenderer()
{
    removeAllPasses();
}

void MultiPassRenderer::addPass(RenderPass* pass)
{
    if (!pass)
        return;
    pass->setOwner(this);
    m_passes.emplace_back(pass);
    m_compiled = false;
}

void MultiPassRenderer::removePass(RenderPass* pass)
{
    if (!pass)
        return;
    if (pass->getOwner() == this)
        pass->setOwner(nullptr);
    std::erase_if(m_passes, [pass](const RenderPassRefPtr& p) { return p.get() == pass; });
    m_compiled = false;
}

void MultiPassRenderer::removeAllPasses()
{
    for (const RenderPassRefPtr& pass : m_passes)
        if (pass->getOwner() == this)
            pass->setOwner(nullptr);
    m_passes.clear();
    m_compiled = false;
}

void MultiPassRenderer::compileInto(backend::CommandList& commands)
{
    for (const RenderPassRefPtr& pass : m_passes) {
        if (!pass->isEnabled())
            continue;
        pass->setup();
        pass->compile(commands);
    }
}

void MultiPassRenderer::compile()
{
    m_commands.clear();
    compileInto(m_commands);
}

void MultiPassRenderer::compileIfNeeded(quarn::graphics::Display& display)
{
    if (m_compiled)
        return;
    compile();
    backend::prepareCommands(display, m_commands);
    m_compiled = true;
}

void MultiPassRenderer::execute(quarn::graphics::Display& display)
{
    compileIfNeeded(display);
    backend::executeCommands(m_commands, display);
}

void MultiPassRenderer::setStatisticsEnabled(bool enabled)
{
    if (enabled) {
        auto& statistics = quarn::core::Statistics::instance();
        statistics.getStat("renderer", "visibleNodes");
        statistics.getStat("renderer", "triangles");
        statistics.getStat("renderer", "vertices");
    }
    m_statisticsEnabled = enabled;
}

void MultiPassRenderer::dump(std::ostream& out)
{
    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    out << "Render passes (" << m_passes.size() << "):\n";
    for (const RenderPassRefPtr& pass : m_passes) {
        pass->setup();
        out << "- ";
        pass->dump(out);
    }

    out << "\nBack-end:\n";
    for (const RenderPassRefPtr& pass : m_passes) {
        backend::CommandList single;
        pass->compile(single);
        backend::prepareCommands(display, single);
        out << pass->getName() << " (" << quarn::reflect::demangle(typeid(*pass)) << ")\n";
        backend::dumpCommands(out, single);
    }

    out << "\nCompiled back-end:\n";
    backend::CommandList all;
    compileInto(all);
    backend::prepareCommands(display, all);
    backend::dumpCommands(out, all);
}

} // namespace quarn::render
