#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace quarn::input::x11 {

// The few system calls the pad back end makes on /dev/input, behind one
// interface so that tests and fuzzing can stand in scripted devices.
class EvdevSource
{
public:
    virtual ~EvdevSource() = default;
    // The event device nodes present now, in a stable order.
    virtual std::vector<std::string> devicePaths() = 0;
    // The kernel driver behind a device node ("xpad", "hid-generic", ...).
    virtual std::string driverName(const std::string& path) = 0;
    // Non-blocking, read and write; a negative result is failure.
    virtual int open(const std::string& path) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    // Bytes read, or minus errno (-EAGAIN when nothing is waiting).
    virtual long read(int fd, void* buffer, std::size_t size) = 0;
    virtual long write(int fd, const void* buffer, std::size_t size) = 0;
    virtual void close(int fd) = 0;
};

// The real /dev/input/event* nodes.
class SystemEvdevSource : public EvdevSource
{
public:
    std::vector<std::string> devicePaths() override;
    std::string driverName(const std::string& path) override;
    int open(const std::string& path) override;
    int ioctl(int fd, unsigned long request, void* argument) override;
    long read(int fd, void* buffer, std::size_t size) override;
    long write(int fd, const void* buffer, std::size_t size) override;
    void close(int fd) override;
};

// The source pads are read from; tests replace it before devices are queried.
EvdevSource& evdevSource();
void setEvdevSource(std::shared_ptr<EvdevSource> source);
std::shared_ptr<EvdevSource> evdevSourcePtr();

} // namespace quarn::input::x11
