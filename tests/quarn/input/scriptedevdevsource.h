/*
 * Stands in for the kernel's evdev devices in memory, so a reader of pads can be tested without
 * hardware. A test adds devices and queues events. The code under test then lists paths, opens one
 * and passes the descriptor it got to the ioctl, read, write and close calls. A descriptor is a
 * device's place in the shared queue plus a fixed offset, so the calls need no table of open
 * files. Counters and lists on each device keep what was done to it for the test to check.
 */
#pragma once

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include <linux/input.h>

#include "quarn/input/x11/evdevsource.h"

namespace quarn::input::test {

// Devices made up by a test: their capabilities answer the ioctls, their
// events wait to be read, and what the back end did to them is recorded.
class ScriptedEvdevSource : public quarn::input::x11::EvdevSource
{
public:
    struct AxisRange
    {
        int code;
        int minimum;
        int maximum;
    };

    struct Device
    {
        std::string path;
        std::string driver = "hid-generic";
        std::string name = "Scripted pad";
        std::uint16_t vendor = 0;
        std::uint16_t product = 0;
        std::vector<int> keys;
        std::vector<AxisRange> axes;
        bool rumble = false;
        // Makes reads fail with ENODEV even while events still wait; the path stays listed and can
        // still be opened.
        bool gone = false;
        bool refuseOpen = false;
        std::deque<input_event> events;
        int opens = 0;
        int closes = 0;
        int reads = 0;
        std::vector<ff_effect> uploads;
        std::vector<input_event> writes;
    };

    // The reference stays good while further devices are added, since a deque does not move its
    // elements when it grows at the end. The path is numbered after the insertion, so the first
    // device is event0.
    Device& add(const std::string& driver, std::vector<int> keys, std::vector<AxisRange> axes)
    {
        Device& device = m_devices.emplace_back();
        device.path = "/dev/input/event" + std::to_string(m_devices.size() - 1);
        device.driver = driver;
        device.keys = std::move(keys);
        device.axes = std::move(axes);
        return device;
    }

    // The time stays zero and no EV_SYN event is added, so a test that needs a report's end pushes
    // it too.
    void push(Device& device, int type, int code, int value)
    {
        input_event event{};
        event.type = static_cast<std::uint16_t>(type);
        event.code = static_cast<std::uint16_t>(code);
        event.value = value;
        device.events.push_back(event);
    }

    std::deque<Device>& devices() { return m_devices; }
    int scans = 0;

    std::vector<std::string> devicePaths() override
    {
        ++scans;
        std::vector<std::string> paths;
        for (const Device& device : m_devices)
            paths.push_back(device.path);
        return paths;
    }

    std::string driverName(const std::string& path) override
    {
        for (const Device& device : m_devices)
            if (device.path == path)
                return device.driver;
        return {};
    }

    // A refused open is not counted. The third device gets 102 on every open, and closing does not
    // retire that number.
    int open(const std::string& path) override
    {
        for (std::size_t i = 0; i < m_devices.size(); ++i) {
            if (m_devices[i].path != path || m_devices[i].refuseOpen)
                continue;
            ++m_devices[i].opens;
            return static_cast<int>(i) + FIRST_FD;
        }
        return -1;
    }

    int ioctl(int fd, unsigned long request, void* argument) override
    {
        Device* device = find(fd);
        if (!device || _IOC_TYPE(request) != 'E')
            return -1;
        const unsigned nr = _IOC_NR(request);
        const std::size_t size = _IOC_SIZE(request);
        // The event type is part of the request number: 0x21 asks for the EV_KEY bits, 0x20 for
        // the types themselves.
        if (nr >= 0x20 && nr < 0x20 + EV_MAX)
            return bits(*device, static_cast<int>(nr - 0x20), static_cast<unsigned char*>(argument), size);
        if (nr >= 0x40 && nr < 0x40 + ABS_CNT) {
            for (const AxisRange& axis : device->axes)
                if (axis.code == static_cast<int>(nr - 0x40)) {
                    // The current value stays zero, whatever the range.
                    input_absinfo info{};
                    info.minimum = axis.minimum;
                    info.maximum = axis.maximum;
                    std::memcpy(argument, &info, sizeof(info));
                    return 0;
                }
            return -1;
        }
        if (request == EVIOCGID) {
            input_id id{};
            id.vendor = device->vendor;
            id.product = device->product;
            std::memcpy(argument, &id, sizeof(id));
            return 0;
        }
        // Compared by number alone, because the full request also encodes the caller's buffer
        // length.
        if (nr == _IOC_NR(EVIOCGNAME(0))) {
            std::strncpy(static_cast<char*>(argument), device->name.c_str(), size);
            return static_cast<int>(device->name.size());
        }
        if (request == EVIOCSFF) {
            auto* effect = static_cast<ff_effect*>(argument);
            // A negative id asks for a new effect, and the id chosen is written back to the
            // caller. An update keeps its id but is recorded as well, so ids can skip: new 0,
            // update of 0, next new 2.
            if (effect->id < 0)
                effect->id = static_cast<std::int16_t>(device->uploads.size());
            device->uploads.push_back(*effect);
            return 0;
        }
        return request == EVIOCRMFF ? 0 : -1;
    }

    long read(int fd, void* buffer, std::size_t size) override
    {
        Device* device = find(fd);
        if (!device)
            return -EBADF;
        ++device->reads;
        if (device->gone)
            return -ENODEV;
        std::size_t count = 0;
        auto* out = static_cast<input_event*>(buffer);
        // Takes whole events only: with 24-byte events and a 60-byte buffer, two are handed over
        // and a third waits for the next read.
        while (!device->events.empty() && (count + 1) * sizeof(input_event) <= size) {
            out[count++] = device->events.front();
            device->events.pop_front();
        }
        return count ? static_cast<long>(count * sizeof(input_event)) : -EAGAIN;
    }

    long write(int fd, const void* buffer, std::size_t size) override
    {
        Device* device = find(fd);
        if (!device || size != sizeof(input_event))
            return -EINVAL;
        device->writes.push_back(*static_cast<const input_event*>(buffer));
        return static_cast<long>(size);
    }

    void close(int fd) override
    {
        if (Device* device = find(fd))
            ++device->closes;
    }

private:
    static constexpr int FIRST_FD = 100;

    Device* find(int fd)
    {
        const int index = fd - FIRST_FD;
        return index >= 0 && static_cast<std::size_t>(index) < m_devices.size() ? &m_devices[index] : nullptr;
    }

    // Bit 304 lands in byte 38 as its lowest bit; a code beyond the caller's buffer is dropped.
    static void set(unsigned char* out, std::size_t size, int bit)
    {
        if (bit >= 0 && static_cast<std::size_t>(bit / 8) < size)
            out[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
    }

    static int bits(const Device& device, int type, unsigned char* out, std::size_t size)
    {
        std::memset(out, 0, size);
        if (type == 0) {
            set(out, size, EV_SYN);
            set(out, size, EV_KEY);
            set(out, size, EV_ABS);
            if (device.rumble)
                set(out, size, EV_FF);
        } else if (type == EV_KEY) {
            for (int code : device.keys)
                set(out, size, code);
        } else if (type == EV_ABS) {
            for (const AxisRange& axis : device.axes)
                set(out, size, axis.code);
        } else if (type == EV_FF && device.rumble) {
            set(out, size, FF_RUMBLE);
        }
        return static_cast<int>(size);
    }

    // Order matters: removing or inserting a device before others would make their descriptors
    // mean different devices.
    std::deque<Device> m_devices;
};

} // namespace quarn::input::test
