#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quarn/core/memory/buffert.h"
#include "quarn/graphics/graphicsexception.h"

namespace quarn::graphics {

class DisplayBuffer;
class VertexBuffer;

// The usage hint of display buffers. The values are bits: 1
// static, 2 dynamic, and the back ends' placement bits 4 (drawn from) and 8
// (streamed). Graphics, OpenGL and mesh code use only these names.
class DisplayBufferUsageContainer
{
public:
    enum Usage : std::int32_t {
        USAGE_STATIC = 1,
        USAGE_DYNAMIC = 2,
        // Placement bits combined with the two above.
        USAGE_DRAW_BIT = 4,
        USAGE_STREAM_BIT = 8,
        // Static contents drawn from: what mesh code and the buffer
        // serializers create their buffers with (5).
        USAGE_STATIC_DRAW = USAGE_STATIC | USAGE_DRAW_BIT,
        // Dynamic contents drawn from (6).
        USAGE_DYNAMIC_DRAW = USAGE_DYNAMIC | USAGE_DRAW_BIT,
        // Contents rewritten for about every draw (10).
        USAGE_STREAM_DRAW = USAGE_DYNAMIC | USAGE_STREAM_BIT
    };

    static bool isDynamic(std::int32_t usage) { return (usage & USAGE_DYNAMIC) != 0; }
    static bool isStatic(std::int32_t usage) { return (usage & USAGE_STATIC) != 0; }
};

// Told by the buffer subclasses after their contents changed.
class DisplayBufferListener
{
public:
    virtual ~DisplayBufferListener() = default;
    virtual void bufferChanged(DisplayBuffer* buffer) = 0;
};

// A byte buffer in system memory whose contents may have a device copy
// A companion listens to the display: when the display closes
// the device copies are dropped, and when it opens again the buffers that
// had one compile again.
class DisplayBuffer : public quarn::core::Buffer, public DisplayBufferUsageContainer
{
public:
    class Impl;

    DisplayBuffer(Usage usage, std::uint32_t elementSize);
    DisplayBuffer(const DisplayBuffer& other);
    DisplayBuffer& operator=(const DisplayBuffer&) = delete;
    ~DisplayBuffer() override;

    // Sets the compiled flag and registers the companion with the display;
    // back ends upload the bytes first. The layout is for back ends only.
    virtual void compile(const VertexBuffer* layout);
    // Clears the compiled flag and registers the companion; back ends free
    // the device copy first.
    virtual void uncompile();
    // Makes the buffer the current source for drawing (callers pass 0).
    virtual void bind(int unit) = 0;
    virtual void unbind() = 0;

    Usage getUsage() const { return m_usage; }
    bool isCompiled() const { return m_compiled; }
    // Whether the companion is registered with the display.
    bool isRegisteredWithDisplay() const;

    // Null is ignored; duplicates are kept.
    void addListener(DisplayBufferListener* listener);
    // Null is ignored; every occurrence goes.
    void removeListener(DisplayBufferListener* listener);
    std::size_t getListenerCount() const;

protected:
    // Tells every buffer listener that the contents changed.
    void notifyBufferChanged();
    // Registers the companion with the display singleton when one exists,
    // the caller runs on the display's thread and it is not registered yet.
    void registerWithDisplay();

private:
    Usage m_usage;
    bool m_compiled = false;
    std::unique_ptr<Impl> m_impl;
};

// Buffer contents that break the rules of their kind.
class InvalidBufferContentsException : public GraphicsException
{
public:
    InvalidBufferContentsException(const std::string& detail, const char* file, int line, const char* function)
        : GraphicsException("Invalid buffer contents: " + detail, file, line, function)
    {
    }
};

} // namespace quarn::graphics
