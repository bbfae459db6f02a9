/*
 * Builds the statistics overlay once and brings it up to date whenever the pass is drawn.
 * setupImpl() creates the console, ties its rows to named statistics through filter chains and
 * hands it to the pass as its scene. There are two routes to the screen: drawImpl() updates and
 * draws at once, while compile() records a callback that comes back through run() when the
 * commands are executed. Both lead to update(), which flushes the statistics and, if the layout is
 * dirty, shows or hides rows. The rows exist only after setupImpl(), as m_rows is empty until
 * then.
 */
#include "quarn/framework/profilerrenderpass.h"

#include <exception>

#include "quarn/core/logger.h"
#include "quarn/core/stats/statfilters.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/framework/fpsstatlistener.h"
#include "quarn/graphics/display.h"
#include "quarn/render/backend/commandlist.h"
#include "quarn/render/backend/commands.h"
#include "quarn/render/renderqueue.h"
#include "quarn/visuals/statbar.h"
#include "quarn/visuals/statgraph.h"

namespace quarn::framework {

using quarn::core::RefPtr;
using quarn::core::StatFilter;

namespace {

// The filters in order, each feeding the next; the head holds the rest, so
// nothing leaks when the statistic turns out to be missing.
RefPtr<StatFilter> chain(std::initializer_list<RefPtr<StatFilter>> filters)
{
    // For {average, inverter, multiplier} the loop links average to inverter and inverter to
    // multiplier, then returns average. The list must hold at least one filter, because its first
    // element is read without a test.
    StatFilter* previous = nullptr;
    for (const RefPtr<StatFilter>& filter : filters) {
        if (previous)
            previous->setNext(filter.get());
        previous = filter.get();
    }
    return *filters.begin();
}

} // namespace

ProfilerRenderPass::ProfilerRenderPass()
{
    setName("ProfilePass");
}

void ProfilerRenderPass::setDetailMask(std::int32_t mask)
{
    // Setting the same mask again costs nothing. The flag starts out true, so the first update()
    // applies even the initial mask.
    if (mask != m_detailMask)
        m_layoutDirty = true;
    m_detailMask = mask;
}

void ProfilerRenderPass::setupImpl()
{
    quarn::graphics::FontRefPtr small;
    quarn::graphics::FontRefPtr big;
    // Both loads share one try: if the small font fails, the big one is not attempted; if only the
    // big one fails, the small one is still used. A null font merely skips its setFont() call, so
    // the overlay is built either way.
    try {
        small = quarn::graphics::Font::loadFromFile("consolas.wnft", 32);
        big = quarn::graphics::Font::loadFromFile("consolas_big.wnft", 32);
    } catch (const std::exception& e) {
        QUARN_LOG(LOG_WARNING) << e.what() << std::endl;
    }

    ConsoleRefPtr console = new Console;
    if (small)
        console->setFont(small.get());
    // Sized in full first, because rows are stored by their Row index. A slot that stays null
    // marks a missing row, which update() skips.
    m_rows.assign(ROW_COUNT, nullptr);

    // The chains are counted by the statistics they listen to from here on.
    RefPtr<FPSStatListener> fps = new FPSStatListener;
    m_rows[ROW_FPS] = console->addStat(0, 8, "display", "fps", chain({new quarn::core::StatAverageOverTime, fps.get()}).get(),
                                       "", " fps", 3);
    auto* fpsText = static_cast<quarn::visuals::Text*>(m_rows[ROW_FPS]->visual.get());
    fps->setText(fpsText);
    if (big)
        fpsText->setFont(big.get());
    // Turns a rate into milliseconds per frame: 50 fps inverts to 0.02, and times 1000 that is 20.
    m_rows[ROW_MSPF] = console->addStat(
        150, 8, "display", "fps",
        chain({new quarn::core::StatAverageOverTime, new quarn::core::StatInverter, new quarn::core::StatMultiplier(1000.0f)}).get(),
        "", " mspf", 4);
    // The factor is 1/1024, so a value of 1048576 becomes 1024.
    m_rows[ROW_TEXMEM] = console->addStat(320, 8, "display", "texMemUsed", chain({new quarn::core::StatMultiplier(0.0009765625f)}).get(),
                                          "texmem ", " kb", 0);

    struct Counted
    {
        Row row;
        std::int32_t y;
        const char* group;
        const char* name;
        const char* prefix;
    };
    static const Counted counted[] = {
        {ROW_NODE, 24, "renderer", "visibleNodes", "node    "},
        {ROW_TRI, 40, "renderer", "triangles", "tri     "},
        {ROW_VERT, 56, "renderer", "vertices", "vert    "},
        {ROW_DRAW, 72, "renderqueue", "renderJobs", "draw    "},
        {ROW_RS, 88, "renderqueue", "stateChanges", "rs      "},
    };
    for (const Counted& c : counted)
        m_rows[c.row] = console->addStat(0, c.y, c.group, c.name, chain({new quarn::core::FrameStatAccumulator}).get(), c.prefix, "", 0);

    // Rows of subsystems that may not run at all.
    static const Counted optional[] = {
        {ROW_BODY, 120, "bullet", "bodies", "body    "},
        {ROW_ACTIVE, 136, "bullet", "active", "active  "},
        {ROW_DYNAMIC, 152, "bullet", "dynamic", "dynamic "},
        {ROW_CONT, 168, "bullet", "contacts", "cont    "},
        {ROW_CAMDIST, 184, "camera", "distance", "camdist "},
    };
    // The lookup comes first, so a statistic that does not exist at this moment leaves its slot
    // null for good; one registered later gets no row.
    for (const Counted& c : optional)
        if (quarn::core::Statistics::instance().findStat(c.group, c.name))
            m_rows[c.row] = console->addStat(0, c.y, c.group, c.name, nullptr, c.prefix, "", 0);

    quarn::graphics::Display& display = quarn::graphics::Display::instance();
    const float width = float(display.width());
    m_rows[ROW_GRAPH] = console->addStatGraph(std::int32_t(display.height()), width, chain({new quarn::core::StatInverter}).get());
    auto* graph = static_cast<quarn::visuals::StatGraph*>(m_rows[ROW_GRAPH]->visual.get());
    // One sample per pixel of the display's width as it is now, so a width of 1920 gives 1920
    // samples.
    graph->setSampleCount(std::int32_t(display.width()));
    graph->setAlpha(0.5f);
    m_rows[ROW_BAR] = console->addStatBar("pacemaker", "renderer", width);
    static_cast<quarn::visuals::StatBar*>(m_rows[ROW_BAR]->visual.get())->setAlpha(0.5f);

    quarn::objects::NodeRefPtr scene = new quarn::objects::Node;
    scene->addChild(console.get());
    m_console = console.get();
    setScene(scene.get());
}

void ProfilerRenderPass::update()
{
    // Flushed ahead of the early return, so the statistics advance on every call and not just when
    // the mask changes.
    quarn::core::Statistics::instance().flush();
    if (!m_layoutDirty)
        return;
    if (quarn::objects::Node* scene = getScene())
        scene->setHidden(m_detailMask == 0);
    const bool details = (m_detailMask & 2) != 0;
    // Starts behind ROW_FPS, which therefore shows with any mask but 0. Mask 1 leaves the fps row
    // alone on screen, mask 3 adds the others.
    for (std::size_t i = ROW_MSPF; i < m_rows.size(); ++i)
        if (m_rows[i])
            m_rows[i]->node->hide(!details, true);
    m_layoutDirty = false;
}

void ProfilerRenderPass::drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                                  quarn::objects::Camera* camera)
{
    update();
    OrthogonalRenderPass::drawImpl(visibilitySet, renderer, camera);
}

void ProfilerRenderPass::run(const quarn::render::backend::Command&)
{
    update();
}

void ProfilerRenderPass::compile(quarn::render::backend::CommandList& commands)
{
    RenderPass::compile(commands);
    // Recorded ahead of the draw commands, so that each execution of the list refreshes the values
    // before drawing them, rather than once at compile time.
    commands.add(quarn::render::backend::Command::callback(this));
    quarn::render::RenderQueue* queue = quarn::render::RenderQueue::defaultQueue();
    queue->setGlobalShader(getGlobalShader());
    quarn::render::backend::addDrawAllCommands(commands, getCamera(), getScene(), queue);
}

} // namespace quarn::framework
