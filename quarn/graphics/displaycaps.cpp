/*
 * Binds a display's frame rate and memory figures to entries of the shared statistics registry.
 * The constructor looks the entries up once and keeps their pointers, and the publishing methods
 * then write through those without another lookup.
 */
#include "quarn/graphics/displaycaps.h"

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"

namespace quarn::graphics {

namespace {

// Returns the address of the registry's own entry, so the pointer is good only while the registry
// keeps that entry.
quarn::core::Stat* entry(quarn::core::Statistics& registry, const char* name, const char* displayName)
{
    quarn::core::Stat& stat = registry.getStat(DisplayStatistics::GROUP, name);
    stat.setDisplayName(displayName);
    return &stat;
}

} // namespace

DisplayStatistics::DisplayStatistics()
    : m_registry(&quarn::core::Statistics::instance()),
      m_frameRate(entry(*m_registry, FRAME_RATE, "Frames/second")),
      m_textureMemory(entry(*m_registry, TEXTURE_MEMORY, "Texture memory used")),
      m_vertexMemory(entry(*m_registry, VERTEX_MEMORY, "Vertex memory used")),
      m_renderTargetMemory(entry(*m_registry, RENDER_TARGET_MEMORY, "Render target memory used")),
      m_freeVideoMemory(entry(*m_registry, FREE_VIDEO_MEMORY, "Free VRAM"))
{
}

// A negative count lowers the total: from 0, adding 4096 and then -1024 leaves 3072.
void DisplayStatistics::add(std::int64_t bytes)
{
    if (bytes == 0)
        return;
    // setValue publishes: queued while the registry defers notifications,
    // told to the listeners at once otherwise.
    m_textureMemory->setValue(m_textureMemory->getValue() + static_cast<float>(bytes));
}

void DisplayStatistics::publishFrameRate(float framesPerSecond)
{
    m_frameRate->setValue(framesPerSecond);
}

} // namespace quarn::graphics
