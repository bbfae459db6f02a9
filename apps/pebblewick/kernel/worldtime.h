#pragma once

#include <cstdint>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::pebblewick {

// A clock value scripts are handed: a time of day with the total in
// milliseconds since day 0 kept in step with its parts, and a factor the
// owner reads as it likes. Scripts cannot make one.
class WorldTime : public quarn::core::RefCounted
{
public:
    std::uint32_t getHour() const { return m_hour; }
    // Wraps into 0..23.
    void setHour(std::uint32_t hour)
    {
        m_hour = hour % 24u;
        recomputeTotal();
    }
    std::uint32_t getMinute() const { return m_minute; }
    // Wraps into 0..59.
    void setMinute(std::uint32_t minute)
    {
        m_minute = minute % 60u;
        recomputeTotal();
    }
    std::uint32_t getSecond() const { return m_second; }
    // Wraps into 0..59.
    void setSecond(std::uint32_t second)
    {
        m_second = second % 60u;
        recomputeTotal();
    }
    float getFactor() const { return m_factor; }
    void setFactor(float factor) { m_factor = factor; }

    std::uint32_t getDay() const { return m_day; }
    std::uint32_t getMillisecond() const { return m_millisecond; }
    std::int32_t getTotal() const { return m_total; }

private:
    // In 32-bit arithmetic, wrapping as the stored total does.
    void recomputeTotal()
    {
        const std::uint32_t seconds = m_second + m_minute * 60u + m_hour * 3600u + m_day * 86400u;
        m_total = static_cast<std::int32_t>(seconds * 1000u + m_millisecond);
    }

    std::uint32_t m_day = 0;
    std::uint32_t m_hour = 0;
    std::uint32_t m_minute = 0;
    std::uint32_t m_second = 0;
    std::uint32_t m_millisecond = 0;
    std::int32_t m_total = 0;
    float m_factor = 0.0f;
};

using WorldTimeRefPtr = quarn::core::RefPtr<WorldTime>;

} // namespace quarn::pebblewick
