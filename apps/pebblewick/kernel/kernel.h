#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::core {
class Stat;
}

namespace quarn::pebblewick {

namespace kernel {
class Component;
class KernelDisplay;
class KernelHook;
} // namespace kernel

// The skeleton of the running game: components started in order and stopped
// in reverse order, hooks called at fixed points of every frame, and the
// frame loop that runs while the display is open. Main thread only.
class Kernel
{
public:
    enum KernelState {
        KERNEL_UNINITIALIZED = 0,
        KERNEL_INITIALIZECOMPONENTS = 1,
        KERNEL_INITIALIZED = 2,
        KERNEL_RUN = 3,
        KERNEL_ERROR = 4,
        KERNEL_CLOSING = 5,
        KERNEL_CLOSED = 6
    };

    // The longest step a frame is given, in seconds.
    static constexpr double MAXIMUM_STEP = 1.0 / 15.0;

    using Clock = std::function<double()>;

    Kernel();
    Kernel(const Kernel&) = delete;
    Kernel& operator=(const Kernel&) = delete;
    ~Kernel();

    // The kernel being run, set by whoever builds it; null when there is none.
    static Kernel* instance();
    static void setInstance(Kernel* kernel);

    // The kernel takes ownership.
    void addComponent(kernel::Component* component);
    // Not owned; a hook may be added twice.
    void addHook(kernel::KernelHook* hook);
    // Removes the first occurrence; an unknown hook is ignored.
    void removeHook(kernel::KernelHook* hook);

    // Starts the components in order; on a failure stops the started ones in
    // reverse order and returns false.
    bool init();
    // The frame loop, while the state is KERNEL_RUN and the display is open.
    void run();
    void tick(double time, double step);
    void closeApp();
    // Stops the started components in reverse order and deletes them all.
    void shutdown();
    // shutdown, with its failures logged rather than passed on.
    void destroy();
    // After an exception left the frame loop: drops everything without
    // stopping the components one by one.
    void safeShutdown();

    void setState(KernelState state);
    KernelState getState() const { return m_state; }
    // What a component asked the process to end with; 0 unless one did.
    void setExitCode(int code) { m_exitCode = code; }
    int getExitCode() const { return m_exitCode; }
    static std::string stateName(int state);

    // Not owned; null when there is no display.
    void setDisplay(kernel::KernelDisplay* display) { m_display = display; }
    kernel::KernelDisplay* getDisplay() const { return m_display; }
    // Seconds; the platform's clock unless replaced.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    const std::vector<std::unique_ptr<kernel::Component>>& getComponents() const { return m_components; }
    const std::vector<kernel::KernelHook*>& getHooks() const { return m_hooks; }

private:
    bool initComponent(kernel::Component& component);
    void updatePacemaker(double time, double step);
    void renderHooks(double time, double step);
    bool isDisplayOpen() const;

    std::vector<std::unique_ptr<kernel::Component>> m_components;
    std::vector<kernel::KernelHook*> m_hooks;
    KernelState m_state = KERNEL_UNINITIALIZED;
    kernel::KernelDisplay* m_display = nullptr;
    int m_exitCode = 0;
    Clock m_clock;
    core::Stat* m_pacemakerStat = nullptr;
    core::Stat* m_renderStat = nullptr;
};

} // namespace quarn::pebblewick
