#include "quarn/graphics/displaycaps.h"

#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"

namespace quarn::graphics {

namespace {

quarn::core::Stat* entry(quarn::core::Statistics& registry, const char* name, const char* displayName)
{
    quarn::core::Stat& stat = registry.getStat(DisplayStatistics::GROUP, name);
    stat.setDisplayName(displayName);
    return &stat;
}

void publish(quarn::core::Statistics& registry, quarn::core::Stat& stat, float value)
{
    // setValue queues while the registry defers and tells at once otherwise.
    (void)registry;
    stat.setValue(value);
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

void DisplayStatistics::add(std::int64_t bytes)
{
    if (bytes == 0)
        return;
    publish(*m_registry, *m_textureMemory, m_textureMemory->getValue() + static_cast<float>(bytes));
}

void DisplayStatistics::publishFrameRate(float framesPerSecond)
{
    publish(*m_registry, *m_frameRate, framesPerSecond);
}

} // namespace quarn::graphics
