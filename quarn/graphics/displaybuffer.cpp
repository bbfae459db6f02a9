#include "quarn/graphics/displaybuffer.h"

#include <algorithm>
#include <vector>

#include "quarn/graphics/display.h"

namespace quarn::graphics {

// The buffer's companion: its buffer listeners and the display listener
// that drops the device copy when the display closes and rebuilds it when
// the display opens again.
class DisplayBuffer::Impl : public DisplayListener
{
public:
    explicit Impl(DisplayBuffer& owner) : m_owner(owner) {}

    void resized(std::uint32_t width, std::uint32_t height) override
    {
        if (width != 0 || height != 0) {
            if (m_wasCompiled)
                m_owner.compile(nullptr);
            m_wasCompiled = false;
        } else {
            m_wasCompiled = m_owner.m_compiled;
            m_owner.uncompile();
        }
    }

    void removed() override { m_buffer = nullptr; }

    std::vector<DisplayBufferListener*> m_listeners;
    // The owner while registered with the display, else null.
    DisplayBuffer* m_buffer = nullptr;
    bool m_wasCompiled = false;

private:
    DisplayBuffer& m_owner;
};

DisplayBuffer::DisplayBuffer(Usage usage, std::uint32_t elementSize)
    : m_usage(usage), m_impl(std::make_unique<Impl>(*this))
{
    BufferBase::setElementSize(elementSize);
    registerWithDisplay();
}

DisplayBuffer::DisplayBuffer(const DisplayBuffer& other)
    : quarn::core::Buffer(other), DisplayBufferUsageContainer(other), m_usage(other.m_usage),
      m_impl(std::make_unique<Impl>(*this))
{
    registerWithDisplay();
}

DisplayBuffer::~DisplayBuffer()
{
    if (m_impl->m_buffer)
        Display::forgetListener(m_impl.get());
}

void DisplayBuffer::compile(const VertexBuffer* /*layout*/)
{
    m_compiled = true;
    registerWithDisplay();
}

void DisplayBuffer::uncompile()
{
    m_compiled = false;
    registerWithDisplay();
}

bool DisplayBuffer::isRegisteredWithDisplay() const
{
    return m_impl->m_buffer != nullptr;
}

void DisplayBuffer::addListener(DisplayBufferListener* listener)
{
    if (listener)
        m_impl->m_listeners.push_back(listener);
}

void DisplayBuffer::removeListener(DisplayBufferListener* listener)
{
    if (!listener)
        return;
    auto& list = m_impl->m_listeners;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

std::size_t DisplayBuffer::getListenerCount() const
{
    return m_impl->m_listeners.size();
}

void DisplayBuffer::notifyBufferChanged()
{
    // By index: a listener may change the list.
    for (std::size_t i = 0; i < m_impl->m_listeners.size(); ++i)
        m_impl->m_listeners[i]->bufferChanged(this);
}

void DisplayBuffer::registerWithDisplay()
{
    if (!Display::displayCreated() || m_impl->m_buffer)
        return;
    // Buffers made on a worker (images decoded ahead of their load) stay
    // off the display's unlocked listener list; they register at their
    // first compile on the display's thread.
    Display& display = Display::instance();
    if (!display.isOwnThread())
        return;
    display.addListener(m_impl.get());
    m_impl->m_buffer = this;
}

} // namespace quarn::graphics
