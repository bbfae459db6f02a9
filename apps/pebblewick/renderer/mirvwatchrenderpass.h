#pragma once

#include <vector>

#include "apps/pebblewick/renderer/mirvwatchentry.h"
#include "quarn/render/separaterenderpass.h"

namespace quarn::pebblewick::renderer {

// Debug overlay: a row of textures, one in each 128-pixel slot along the
// bottom of the screen.
class MirvWatchRenderPass : public quarn::render::SeparateRenderPass
{
public:
    static constexpr std::uint32_t SLOT_PIXELS = 128;

    MirvWatchRenderPass();

    void drawImpl(quarn::scene::VisibilitySet& visibilitySet, quarn::render::Renderer& renderer,
                  quarn::objects::Camera* camera) override;

    void addEntry(MirvWatchEntry* entry) { m_entries.emplace_back(entry); }
    const std::vector<MirvWatchEntryRefPtr>& getEntries() const { return m_entries; }

    // Places the shown entries' quads under the scene node for a display of
    // the given pixels.
    void layout(std::uint32_t displayWidth, std::uint32_t displayHeight);

private:
    std::vector<MirvWatchEntryRefPtr> m_entries;
};

using MirvWatchRenderPassRefPtr = quarn::core::RefPtr<MirvWatchRenderPass>;

} // namespace quarn::pebblewick::renderer
