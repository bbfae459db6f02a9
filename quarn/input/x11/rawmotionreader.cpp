/*
 * Turns raw events into two-axis movement, going by what setSource() told of each device. read()
 * works out ordinary motion at once but only parks the values of an injected source;
 * injectedMotion() takes them when the pointer's own motion brings the place to compare them with.
 * Last places are kept per source, and apart from those for injected motion.
 */
#include "quarn/input/x11/rawmotionreader.h"

namespace quarn::input::x11 {

namespace {

// The difference from the last place, which becomes the given one; none
// from the first.
double moveFrom(std::optional<double>& last, double place)
{
    const double moved = last ? place - *last : 0.0;
    last = place;
    return moved;
}

} // namespace

void RawMotionReader::setSource(int id, const Source& source)
{
    m_sources[id] = source;
    m_places.erase(id);
}

void RawMotionReader::clearSources()
{
    m_sources.clear();
    m_places.clear();
}

RawMotionReader::Motion RawMotionReader::read(int sourceId, const unsigned char* mask, int maskLength,
                                              const double* values, const std::array<int, 2>& screen)
{
    const auto found = m_sources.find(sourceId);
    const Source source = found != m_sources.end() ? found->second : Source{};
    Values given;
    // The values are packed, one for each set bit: with bits 1 and 3 set, values[0] belongs to
    // axis 1.
    for (int axis = 0, index = 0; axis < maskLength * 8 && values; ++axis) {
        if (!(mask[axis >> 3] & (1 << (axis & 7))))
            continue;
        if (axis < 2)
            given[axis] = values[index];
        ++index;
    }
    m_injected = source.injected ? given : Values{};
    Motion motion{0.0, 0.0};
    if (source.injected)
        return motion;
    Values& places = m_places[sourceId];
    for (int axis = 0; axis < 2; ++axis) {
        if (!given[axis])
            continue;
        const Axis& range = source.axes[axis];
        if (!range.absolute) {
            motion[axis] = *given[axis];
            continue;
        }
        motion[axis] = moveFrom(places[axis], *given[axis]);
        // On a screen 2000 pixels wide, a range of 0 to 1000 makes a move of 10 units 20 pixels.
        if (range.max > range.min)
            motion[axis] *= screen[axis] / (range.max - range.min);
    }
    return motion;
}

std::optional<RawMotionReader::Motion> RawMotionReader::injectedMotion(const std::array<int, 2>& place)
{
    if (!m_injected[0] && !m_injected[1])
        return std::nullopt;
    const Values given = m_injected;
    m_injected = Values{};
    bool placed = true;
    // One axis off the pointer's place makes both values distances: (5, 300) with the pointer at
    // (5, 200) moves by 5 and 300.
    for (int axis = 0; axis < 2; ++axis)
        placed = placed && (!given[axis] || *given[axis] == place[axis]);
    Motion motion{0.0, 0.0};
    for (int axis = 0; axis < 2; ++axis)
        if (given[axis])
            motion[axis] = placed ? moveFrom(m_injectedPlace[axis], *given[axis]) : *given[axis];
    return motion;
}

void RawMotionReader::forgetPlaces()
{
    m_places.clear();
    m_injected = Values{};
    m_injectedPlace = Values{};
}

} // namespace quarn::input::x11
