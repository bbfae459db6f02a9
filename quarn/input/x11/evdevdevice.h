#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <linux/input.h>

#include "quarn/input/x11/evdevsource.h"

namespace quarn::input::x11 {

// One game pad or joystick on evdev: what it can report, read without
// blocking. A device that vanishes is closed once and stays closed.
class EvdevDevice
{
public:
    struct Axis
    {
        int code;
        int minimum;
        int maximum;
    };

    // Opens and probes the node; null when it cannot be opened or is no pad.
    static std::unique_ptr<EvdevDevice> open(std::shared_ptr<EvdevSource> source, const std::string& path);
    ~EvdevDevice();
    EvdevDevice(const EvdevDevice&) = delete;
    EvdevDevice& operator=(const EvdevDevice&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& name() const { return m_name; }
    const std::string& driver() const { return m_driver; }
    std::uint16_t vendor() const { return m_vendor; }
    std::uint16_t product() const { return m_product; }
    const std::vector<int>& buttonCodes() const { return m_buttonCodes; }
    const std::vector<Axis>& axes() const { return m_axes; }
    bool hasRumble() const { return m_rumble; }
    bool isOpen() const { return m_fd >= 0; }

    // The index of a button code among the device's buttons; -1 if none.
    int buttonIndex(int code) const;
    const Axis* axis(int code) const;
    // The axis value scaled from the device's range to -1..1.
    double normalise(int code, int value) const;

    // Appends the events waiting; false when the device has gone, which
    // closes it.
    bool readEvents(std::vector<input_event>& out);
    // Starts (or with both zero stops) the rumble motors.
    void rumble(std::uint16_t strong, std::uint16_t weak);

private:
    EvdevDevice(std::shared_ptr<EvdevSource> source, std::string path, int fd);
    bool probe();
    void close();

    std::shared_ptr<EvdevSource> m_source;
    std::string m_path;
    std::string m_name;
    std::string m_driver;
    int m_fd;
    std::uint16_t m_vendor = 0;
    std::uint16_t m_product = 0;
    std::vector<int> m_buttonCodes;
    std::vector<Axis> m_axes;
    bool m_rumble = false;
    int m_effect = -1;
    bool m_dropping = false;
};

} // namespace quarn::input::x11
