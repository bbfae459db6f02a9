#pragma once

#include <cstdint>
#include <vector>

#include "quarn/framework/console.h"
#include "quarn/render/backend/command.h"
#include "quarn/render/passes/orthogonalrenderpass.h"

namespace quarn::framework {

// An overlay of the engine's live statistics: frame rate, frame time,
// texture memory, renderer, queue and physics counts, camera distance, a
// frame-rate graph and a frame-time bar. Bit 0 of the detail mask shows the
// first row, bit 1 the others; a mask of 0 hides it all.
class ProfilerRenderPass : public quarn::render::passes::OrthogonalRenderPass,
                           public quarn::render::backend::RenderCallback
{
public:
    ProfilerRenderPass();

    void compile(quarn::render::backend::CommandList& commands) override;
    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;
    void setupImpl() override;
    void run(const quarn::render::backend::Command& command) override;

    // Flushes the statistics and applies a changed mask.
    void update();

    std::int32_t getDetailMask() const { return m_detailMask; }
    // Marks the layout for rebuilding when the mask changes.
    void setDetailMask(std::int32_t mask);
    bool isLayoutDirty() const { return m_layoutDirty; }

    Console* getConsole() const { return m_console; }
    // The rows from top to bottom: fps, mspf, texmem, node, tri, vert, draw,
    // rs, body, active, dynamic, cont, camdist, then graph and bar; null
    // for a row whose statistic did not exist at setup. Empty until setup.
    const std::vector<Console::TextLine*>& rows() const { return m_rows; }

    enum Row
    {
        ROW_FPS = 0,
        ROW_MSPF,
        ROW_TEXMEM,
        ROW_NODE,
        ROW_TRI,
        ROW_VERT,
        ROW_DRAW,
        ROW_RS,
        ROW_BODY,
        ROW_ACTIVE,
        ROW_DYNAMIC,
        ROW_CONT,
        ROW_CAMDIST,
        ROW_GRAPH,
        ROW_BAR,
        ROW_COUNT
    };

private:
    std::int32_t m_detailMask = 1;
    bool m_layoutDirty = true;
    // Owned by the pass's scene.
    Console* m_console = nullptr;
    std::vector<Console::TextLine*> m_rows;
};

} // namespace quarn::framework
