/*
 * Wraps one evdev node, from probing it to reading its events and driving its rumble motors. open
 * builds the object and keeps it only if probe finds a pad; probe fills the button and axis tables
 * that buttonIndex and normalise later look codes up in. All system calls go through the shared
 * source. The descriptor doubles as the state: once close sets it to -1, reading and rumbling do
 * nothing.
 */
#include "quarn/input/x11/evdevdevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "quarn/core/logger.h"

namespace quarn::input::x11 {

namespace {

template <std::size_t N>
bool testBit(const unsigned char (&bits)[N], int bit)
{
    // Bit 304 is bit 0 of byte 38. A bit outside the array reads as unset, so callers may ask for
    // any code.
    return bit >= 0 && static_cast<std::size_t>(bit / 8) < N && (bits[bit / 8] >> (bit % 8)) & 1;
}

} // namespace

std::unique_ptr<EvdevDevice> EvdevDevice::open(std::shared_ptr<EvdevSource> source, const std::string& path)
{
    const int fd = source->open(path);
    if (fd < 0)
        return nullptr;
    // From here the object owns the descriptor, so a failed probe closes it through the
    // destructor.
    std::unique_ptr<EvdevDevice> device(new EvdevDevice(source, path, fd));
    if (!device->probe())
        return nullptr;
    device->m_driver = source->driverName(path);
    return device;
}

EvdevDevice::EvdevDevice(std::shared_ptr<EvdevSource> source, std::string path, int fd)
    : m_source(std::move(source)), m_path(std::move(path)), m_fd(fd)
{
}

EvdevDevice::~EvdevDevice()
{
    // The effect has to be removed while the descriptor is still open. EVIOCRMFF takes the id
    // itself as its argument, not a pointer to it.
    if (m_effect >= 0 && isOpen())
        m_source->ioctl(m_fd, EVIOCRMFF, reinterpret_cast<void*>(static_cast<long>(m_effect)));
    close();
}

void EvdevDevice::close()
{
    if (m_fd >= 0)
        m_source->close(m_fd);
    m_fd = -1;
}

bool EvdevDevice::probe()
{
    // Zeroed because the kernel may fill fewer bytes than asked for; the rest must read as unset.
    unsigned char types[EV_MAX / 8 + 1] = {};
    unsigned char keys[KEY_MAX / 8 + 1] = {};
    unsigned char abs[ABS_MAX / 8 + 1] = {};
    unsigned char ff[FF_MAX / 8 + 1] = {};
    if (m_source->ioctl(m_fd, EVIOCGBIT(0, sizeof(types)), types) < 0 || !testBit(types, EV_KEY) ||
        !testBit(types, EV_ABS))
        return false;
    if (m_source->ioctl(m_fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) < 0 ||
        m_source->ioctl(m_fd, EVIOCGBIT(EV_ABS, sizeof(abs)), abs) < 0 || !testBit(abs, ABS_X))
        return false;
    // Joystick and game-pad buttons make a pad; keyboards, mice and touch
    // pads have none of them.
    bool padButton = false;
    for (int code = BTN_JOYSTICK; code < BTN_DIGI && !padButton; ++code)
        padButton = testBit(keys, code);
    if (!padButton)
        return false;
    // Walking upwards leaves m_buttonCodes sorted, which the binary search in buttonIndex relies
    // on. Starting at BTN_MISC leaves out ordinary keyboard keys.
    for (int code = BTN_MISC; code <= KEY_MAX; ++code)
        if (testBit(keys, code))
            m_buttonCodes.push_back(code);
    for (int code = 0; code <= ABS_MAX; ++code) {
        input_absinfo info{};
        // An axis whose range cannot be read is left out, and normalise then gives 0 for it.
        if (testBit(abs, code) && m_source->ioctl(m_fd, EVIOCGABS(code), &info) >= 0)
            m_axes.push_back(Axis{code, info.minimum, info.maximum});
    }
    input_id id{};
    if (m_source->ioctl(m_fd, EVIOCGID, &id) >= 0) {
        m_vendor = id.vendor;
        m_product = id.product;
    }
    // One byte less than the buffer is requested, so a long name still ends in a zero.
    char name[128] = {};
    if (m_source->ioctl(m_fd, EVIOCGNAME(sizeof(name) - 1), name) >= 0)
        m_name.assign(name, strnlen(name, sizeof(name) - 1));
    m_rumble = testBit(types, EV_FF) && m_source->ioctl(m_fd, EVIOCGBIT(EV_FF, sizeof(ff)), ff) >= 0 &&
               testBit(ff, FF_RUMBLE);
    return true;
}

int EvdevDevice::buttonIndex(int code) const
{
    // With codes 304, 305 and 307, code 307 gives index 2; 306 also lands on 307, does not match
    // and gives -1.
    const auto found = std::lower_bound(m_buttonCodes.begin(), m_buttonCodes.end(), code);
    return found != m_buttonCodes.end() && *found == code ? static_cast<int>(found - m_buttonCodes.begin()) : -1;
}

const EvdevDevice::Axis* EvdevDevice::axis(int code) const
{
    for (const Axis& a : m_axes)
        if (a.code == code)
            return &a;
    return nullptr;
}

double EvdevDevice::normalise(int code, int value) const
{
    const Axis* a = axis(code);
    if (!a || a->maximum <= a->minimum)
        return 0.0;
    // Computed in double, as the difference of two ints could overflow. For a range of 0 to 255, 0
    // gives -1, 255 gives 1 and 128 about 0.004; values outside the range are clamped.
    const double span = static_cast<double>(a->maximum) - a->minimum;
    const double v = 2.0 * (static_cast<double>(value) - a->minimum) / span - 1.0;
    return std::clamp(v, -1.0, 1.0);
}

bool EvdevDevice::readEvents(std::vector<input_event>& out)
{
    if (!isOpen())
        return false;
    input_event buffer[64];
    for (;;) {
        const long got = m_source->read(m_fd, buffer, sizeof(buffer));
        // Nothing waiting or an interrupted read leaves the device open; the next call carries on.
        // Any other error closes it, but events already appended stay in out.
        if (got == -EAGAIN || got == -EINTR || got == 0)
            return true;
        if (got < 0) {
            QUARN_LOG(LOG_INFO) << "Game pad " << m_path << " is gone" << std::endl;
            close();
            return false;
        }
        const std::size_t count = static_cast<std::size_t>(got) / sizeof(input_event);
        // m_dropping is a member because a dropped stretch can span two reads or two calls. The
        // report that ends it is swallowed too, like every SYN_REPORT.
        for (std::size_t i = 0; i < count; ++i) {
            const input_event& event = buffer[i];
            // After an overflow the kernel drops events up to the next report.
            if (event.type == EV_SYN && event.code == SYN_DROPPED)
                m_dropping = true;
            else if (event.type == EV_SYN && event.code == SYN_REPORT)
                m_dropping = false;
            else if (!m_dropping)
                out.push_back(event);
        }
        // A partly filled buffer means the queue was drained; a full one of 64 events may have
        // more behind it.
        if (count < sizeof(buffer) / sizeof(buffer[0]))
            return true;
    }
}

void EvdevDevice::rumble(std::uint16_t strong, std::uint16_t weak)
{
    if (!m_rumble || !isOpen())
        return;
    if (strong || weak) {
        ff_effect effect{};
        effect.type = FF_RUMBLE;
        // An id of -1 asks the kernel for a new slot and the ioctl writes the chosen id back;
        // later calls update that same slot.
        effect.id = static_cast<std::int16_t>(m_effect);
        effect.u.rumble.strong_magnitude = strong;
        effect.u.rumble.weak_magnitude = weak;
        if (m_source->ioctl(m_fd, EVIOCSFF, &effect) < 0) {
            QUARN_LOG(LOG_WARNING) << "Game pad " << m_path << " refused the rumble effect" << std::endl;
            return;
        }
        m_effect = effect.id;
    }
    // Stopping before any effect was uploaded has nothing to stop.
    if (m_effect < 0)
        return;
    input_event play{};
    play.type = EV_FF;
    play.code = static_cast<std::uint16_t>(m_effect);
    play.value = strong || weak ? 1 : 0;
    m_source->write(m_fd, &play, sizeof(play));
}

} // namespace quarn::input::x11
