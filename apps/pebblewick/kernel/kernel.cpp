/*
 * Drives the game from component start to teardown. init starts the components in list order and
 * undoes them on failure, run repeats tick until the state leaves KERNEL_RUN or the display
 * closes, and closeApp tells the hooks. m_state is the shared signal: hooks and components may
 * change it in the middle of a pass, so the code checks it again after handing control to them.
 * shutdown and destroy stop components one by one, while safeShutdown abandons them after an
 * error.
 */
#include "apps/pebblewick/kernel/kernel.h"

#include <algorithm>
#include <exception>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/kernel/errormessage.h"
#include "apps/pebblewick/kernel/kerneldisplay.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/settings/settingsregistry.h"
#include "quarn/assets/assetmanager.h"
#include "quarn/assets/resourcemanager.h"
#include "quarn/audio/audiodevice.h"
#include "quarn/audio/audioupdatethread.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/core/pacemaker.h"
#include "quarn/core/stats/cpuclock.h"
#include "quarn/core/stats/stat.h"
#include "quarn/core/stats/statistics.h"
#include "quarn/core/system/platform.h"
#include "quarn/reflect/typeinfoptr.h"

namespace quarn::pebblewick {

namespace {

Kernel* currentKernel = nullptr;

std::string className(const kernel::Component& component)
{
    // typeid on a reference to a polymorphic object yields the derived class, so the log names the
    // concrete component.
    return quarn::reflect::demangle(typeid(component));
}

// Times a section into a statistics entry, also when the section throws.
class StatTimer
{
public:
    explicit StatTimer(core::Stat& stat) : m_stat(stat), m_start(core::readCpuTicks()) {}
    ~StatTimer() { m_stat.setValue(static_cast<float>(core::cpuTicksToSeconds(core::readCpuTicks() - m_start))); }
    StatTimer(const StatTimer&) = delete;
    StatTimer& operator=(const StatTimer&) = delete;

private:
    core::Stat& m_stat;
    std::int64_t m_start;
};

// Walks to the list's current end, so hooks added during the pass are called too.
template <class Call> void forEachHook(const std::vector<kernel::KernelHook*>& hooks, Call call)
{
    // An index survives a push_back that reallocates the vector; an iterator would not.
    for (std::size_t i = 0; i < hooks.size(); ++i)
        call(*hooks[i]);
}

} // namespace

// The platform is looked up at each reading, so building a kernel does not touch it.
Kernel::Kernel() : m_clock([] { return system::Platform::instance().time(); }) {}

// Defined here because destroying the unique_ptrs needs the complete Component type, which the
// header only declares.
Kernel::~Kernel() = default;

Kernel* Kernel::instance()
{
    return currentKernel;
}

void Kernel::setInstance(Kernel* kernel)
{
    currentKernel = kernel;
}

void Kernel::addComponent(kernel::Component* component)
{
    m_components.emplace_back(component);
}

void Kernel::addHook(kernel::KernelHook* hook)
{
    m_hooks.push_back(hook);
}

void Kernel::removeHook(kernel::KernelHook* hook)
{
    auto found = std::find(m_hooks.begin(), m_hooks.end(), hook);
    if (found != m_hooks.end())
        m_hooks.erase(found);
}

std::string Kernel::stateName(int state)
{
    // Indexed by the enum's value, so the order must match KernelState: 3 gives "KERNEL_RUN",
    // while -1 or 7 gives "UNKNOWN".
    static const char* const NAMES[] = {"KERNEL_UNINITIALIZED", "KERNEL_INITIALIZECOMPONENTS",
                                        "KERNEL_INITIALIZED",   "KERNEL_RUN",
                                        "KERNEL_ERROR",         "KERNEL_CLOSING",
                                        "KERNEL_CLOSED"};
    if (state < 0 || state > KERNEL_CLOSED)
        return "UNKNOWN";
    return NAMES[state];
}

void Kernel::setState(KernelState state)
{
    QUARN_LOG(LOG_INFO) << "Kernel switch to State: " << stateName(state) << std::endl;
    m_state = state;
}

bool Kernel::initComponent(kernel::Component& component)
{
    // Stays false when initImpl throws a core::Exception, so a throw and a false return both end
    // as COMPONENT_FAILED. Other exception types pass through init to its caller.
    bool started = false;
    try {
        started = component.initImpl(*this);
    } catch (const core::Exception& exception) {
        QUARN_LOG(LOG_ERROR) << exception.what() << std::endl;
        kernel::showErrorMessage(exception.what());
    }
    component.setState(started ? kernel::Component::COMPONENT_STARTED : kernel::Component::COMPONENT_FAILED);
    return started;
}

bool Kernel::init()
{
    setState(KERNEL_INITIALIZECOMPONENTS);
    // Fixed before the loop: a component added by another's initImpl is not started in this pass.
    const std::size_t count = m_components.size();
    for (std::size_t i = 0; i < count; ++i) {
        kernel::Component& component = *m_components[i];
        QUARN_LOG(LOG_DEBUG) << "Kernel init component (" << i + 1 << "/" << count << "): " << className(component)
                             << std::endl;
        bool started = initComponent(component);
        if (!started)
            QUARN_LOG(LOG_ERROR) << "Kernel component " << className(component) << " didn't initialized correctly"
                                 << std::endl;
        // A component can also abort the start by moving the kernel to another state, even when
        // its own start succeeded.
        if (!started || m_state != KERNEL_INITIALIZECOMPONENTS) {
            // Stops only the components before i, last first: a failure at index 2 stops 1, then
            // 0. The one at i is left out; if it did start, it keeps COMPONENT_STARTED and
            // shutdown still stops it.
            for (std::size_t j = i; j-- > 0;) {
                m_components[j]->shutdownImpl(*this);
                m_components[j]->setState(kernel::Component::COMPONENT_STOPPED);
            }
            return false;
        }
    }
    setState(KERNEL_INITIALIZED);
    return true;
}

bool Kernel::isDisplayOpen() const
{
    return m_display && m_display->isOpen();
}

void Kernel::run()
{
    if (m_state != KERNEL_INITIALIZED)
        throw core::Exception("Kernel isn't initalized, yet!", QUARN_FILE, __LINE__, "quarn::pebblewick::Kernel::run");
    setState(KERNEL_RUN);
    double now = m_clock();
    double previous = now;
    double time = 0.0;
    while (m_state == KERNEL_RUN && isDisplayOpen()) {
        // The first step is 0. After a frame of 0.5 s the step is cut to 1/15 s, and since
        // previous still moves to now, the rest is dropped rather than caught up later; time
        // therefore counts game time, not clock time.
        double step = std::min(now - previous, MAXIMUM_STEP);
        tick(time, step);
        time += step;
        previous = now;
        now = m_clock();
    }
    // Reached in KERNEL_RUN only when the display closed by itself. If closeApp already ran during
    // a frame, the hooks have had their onClose.
    if (m_state == KERNEL_RUN)
        closeApp();
}

void Kernel::tick(double time, double step)
{
    forEachHook(m_hooks, [&](kernel::KernelHook& hook) { hook.preUpdate(time, step); });
    logic::Pacemaker::beginFrame();
    forEachHook(m_hooks, [&](kernel::KernelHook& hook) { hook.update(time, step); });
    if (isDisplayOpen()) {
        updatePacemaker(time, step);
        // The pacemaker's update may have closed the game, in which case nothing is drawn or
        // presented any more.
        if (m_state == KERNEL_RUN)
            renderHooks(time, step);
        if (m_state == KERNEL_RUN && m_display)
            m_display->update();
    } else if (m_state == KERNEL_RUN && m_display) {
        m_display->update();
    }
    // Runs even when the state changed or the display closed during this tick, so the frame begun
    // above is ended unless something throws.
    forEachHook(m_hooks, [&](kernel::KernelHook& hook) { hook.endFrame(time, step); });
    logic::Pacemaker::endFrame(step);
}

void Kernel::updatePacemaker(double time, double step)
{
    // Looked up once and then kept, which relies on the entry staying at its address while the
    // kernel lives.
    if (!m_pacemakerStat)
        m_pacemakerStat = &core::Statistics::instance().getStat("kernel", "pacemaker");
    StatTimer timer(*m_pacemakerStat);
    logic::Pacemaker::instance().update(time, step);
}

void Kernel::renderHooks(double time, double step)
{
    if (!m_renderStat)
        m_renderStat = &core::Statistics::instance().getStat("kernel", "render");
    StatTimer timer(*m_renderStat);
    forEachHook(m_hooks, [&](kernel::KernelHook& hook) { hook.render(time, step); });
}

void Kernel::closeApp()
{
    // The state changes before the hooks are called, so an onClose that calls closeApp again
    // returns here instead of recursing.
    if (m_state != KERNEL_RUN && m_state != KERNEL_INITIALIZED)
        return;
    setState(KERNEL_CLOSING);
    forEachHook(m_hooks, [](kernel::KernelHook& hook) { hook.onClose(); });
    setState(KERNEL_CLOSED);
}

void Kernel::shutdown()
{
    const std::size_t count = m_components.size();
    for (std::size_t i = count; i-- > 0;) {
        // Taken off the list before it is stopped. If shutdownImpl throws, this component is
        // deleted during unwinding and the earlier ones remain listed for destroy to drop.
        std::unique_ptr<kernel::Component> component = std::move(m_components[i]);
        m_components.pop_back();
        // Components that failed, were never started or were already stopped by init are only
        // deleted.
        if (component->getState() == kernel::Component::COMPONENT_STARTED) {
            QUARN_LOG(LOG_DEBUG) << "Kernel shutdown component (" << i + 1 << "/" << count
                                 << "): " << className(*component) << std::endl;
            component->shutdownImpl(*this);
            component->setState(kernel::Component::COMPONENT_STOPPED);
        }
    }
    m_components.clear();
    setState(KERNEL_UNINITIALIZED);
}

void Kernel::destroy()
{
    try {
        shutdown();
    } catch (const std::exception& exception) {
        QUARN_LOG(LOG_ERROR) << exception.what() << std::endl;
    } catch (...) {
        QUARN_LOG(LOG_ERROR) << "Unhandled exception in Kernel::destroy!" << std::endl;
    }
    // What was not deleted yet is dropped without being stopped.
    for (std::unique_ptr<kernel::Component>& component : m_components)
        static_cast<void>(component.release());
    m_components.clear();
}

void Kernel::safeShutdown()
{
    // Nothing may escape, since runKernel calls this while handling an exception and still has to
    // show its message.
    try {
        QUARN_LOG(LOG_DEBUG) << "Safe kernel shutdown due to error" << std::endl;
        setState(KERNEL_ERROR);
        // The audio thread would go on updating a device nobody stops.
        audio::AudioUpdateThread::stop();
        // The components may be half broken: none is stopped or deleted.
        for (std::unique_ptr<kernel::Component>& component : m_components)
            static_cast<void>(component.release());
        m_components.clear();
        if (isDisplayOpen())
            m_display->close();
        if (quarn::audio::AudioDevice::hasInstance())
            quarn::audio::AudioDevice::instance().close();
        // Has its own handler so that a failure here does not skip the settings cleanup below.
        try {
            assets::AssetManager::dropAllProviders();
            assets::ResourceManager::forgetProviders();
        } catch (...) {
        }
        kernel::Settings::registryMutable().getListener().clearHandlers();
        // A level the error interrupted still has its settings layer on top.
        kernel::Settings::instance().unwindUpperLayers();
        kernel::Settings::instance().release();
        setState(KERNEL_UNINITIALIZED);
    } catch (...) {
        try {
            QUARN_LOG(LOG_ERROR) << "Safe kernel shutdown failed" << std::endl;
        } catch (...) {
        }
    }
}

} // namespace quarn::pebblewick
