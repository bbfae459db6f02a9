#pragma once

#include <cstdint>

namespace quarn::core {
class Statistics;
class Stat;
} // namespace quarn::core

namespace quarn::graphics {

// What the device can do; filled by the back end's
// queryCapabilities and owned by the display. Back ends may derive a larger
// record.
struct DisplayCaps
{
    enum Vendor : std::int32_t {
        VENDOR_ATI = 0,
        VENDOR_INTEL = 1,
        VENDOR_MESA = 2,
        VENDOR_MICROSOFT = 3,
        VENDOR_NVIDIA = 4,
        VENDOR_SIS = 5,
        VENDOR_OTHER = 6
    };

    virtual ~DisplayCaps() = default;

    std::int32_t vendor = VENDOR_OTHER;
    // Set by getCapabilities after the query.
    bool queried = false;
    bool vertexPrograms = false;
    bool fragmentPrograms = false;
    // No back end sets it.
    bool reserved = false;
    bool occlusionQueries = false;
    bool nonPowerOfTwoTextures = false;
    bool mipmapGeneration = false;
    std::int32_t maxLights = 0;
    std::int32_t textureUnits = 0;
    std::int32_t maxTextureSize = 0;
    std::int32_t max3DTextureSize = 0;
    std::int32_t maxRenderBufferSize = 0;
    float maxPointSize = 0.0f;
    float maxAnisotropy = 0.0f;
    std::int32_t maxSamples = 0;
    // Byte budget mesh builders divide by the vertex size.
    std::int32_t vertexCacheBytes = 0;
    // Megabytes; 0 when the back end cannot tell.
    std::uint32_t videoMemory = 0;
};

// The five statistics entries through which a display publishes its frame
// rate and memory use. The registry owns the entries.
class DisplayStatistics
{
public:
    // The group and entry names under which the entries are registered.
    static constexpr const char* GROUP = "display";
    static constexpr const char* FRAME_RATE = "fps";
    static constexpr const char* TEXTURE_MEMORY = "texmem";
    static constexpr const char* VERTEX_MEMORY = "vertexmem";
    static constexpr const char* RENDER_TARGET_MEMORY = "rtmem";
    static constexpr const char* FREE_VIDEO_MEMORY = "freevram";

    // Gets the entries from Statistics::instance and names them.
    DisplayStatistics();

    // Adds to the texture-memory value and publishes it; 0 does nothing.
    void add(std::int64_t bytes);
    // Publishes a frame rate through the frame-rate entry.
    void publishFrameRate(float framesPerSecond);

    quarn::core::Stat& frameRate() const { return *m_frameRate; }
    quarn::core::Stat& textureMemory() const { return *m_textureMemory; }
    quarn::core::Stat& vertexMemory() const { return *m_vertexMemory; }
    quarn::core::Stat& renderTargetMemory() const { return *m_renderTargetMemory; }
    quarn::core::Stat& freeVideoMemory() const { return *m_freeVideoMemory; }

private:
    quarn::core::Statistics* m_registry;
    quarn::core::Stat* m_frameRate;
    quarn::core::Stat* m_textureMemory;
    quarn::core::Stat* m_vertexMemory;
    quarn::core::Stat* m_renderTargetMemory;
    quarn::core::Stat* m_freeVideoMemory;
};

} // namespace quarn::graphics
