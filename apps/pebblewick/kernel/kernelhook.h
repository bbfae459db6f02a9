#pragma once

namespace quarn::pebblewick::kernel {

// Called by the kernel at fixed points of every frame; time and step are
// seconds. Hooks are not owned by the kernel.
class KernelHook
{
public:
    virtual ~KernelHook() = default;
    virtual void onClose() = 0;
    virtual void update(double time, double step) = 0;
    virtual void render(double time, double step) = 0;
    virtual void preUpdate(double time, double step) = 0;
    virtual void endFrame(double time, double step) = 0;
};

// For hooks that need only some of the calls.
class DefaultKernelHook : public KernelHook
{
public:
    void onClose() override {}
    void update(double, double) override {}
    void render(double, double) override {}
    void preUpdate(double, double) override {}
    void endFrame(double, double) override {}
};

} // namespace quarn::pebblewick::kernel
