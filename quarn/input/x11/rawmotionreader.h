#pragma once

#include <array>
#include <map>
#include <optional>

namespace quarn::input::x11 {

// Turns the values of raw pointer motion into movement in pixels. Mice send
// how far they moved; tablets, touch screens and the pointers of virtual
// machines send where they are, which moves as far as it differs from where
// they were. Injected motion (XTest, as remote desktops send it) comes from
// a device that calls itself relative either way: it is read with the
// pointer's motion that follows it, and a value that equals the pointer's
// new place is a place.
class RawMotionReader
{
public:
    struct Axis
    {
        bool absolute = false;
        // The device's range, which spans the screen; none when max <= min.
        double min = 0.0;
        double max = 0.0;
    };
    struct Source
    {
        Axis axes[2];
        bool injected = false;
    };
    using Motion = std::array<double, 2>;

    // A device listed anew starts without a place: its id may have named
    // another device before.
    void setSource(int id, const Source& source);
    void clearSources();
    bool knows(int id) const { return m_sources.count(id) != 0; }

    // One raw event of the source: the values of the axes set in the mask,
    // in axis order; the screen's size scales absolute ranges. Sources never
    // set read as relative. Injected motion gives nothing here.
    Motion read(int sourceId, const unsigned char* mask, int maskLength, const double* values,
                const std::array<int, 2>& screen);
    // The pointer's motion to the place given (on the root window): the
    // injected motion read last, when there is one.
    std::optional<Motion> injectedMotion(const std::array<int, 2>& place);
    // Places seen before are no start for the next move (the focus went).
    void forgetPlaces();

private:
    using Values = std::array<std::optional<double>, 2>;

    std::map<int, Source> m_sources;
    std::map<int, Values> m_places;
    Values m_injected;
    Values m_injectedPlace;
};

} // namespace quarn::input::x11
