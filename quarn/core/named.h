#pragma once

#include <cstdint>
#include <string>

namespace quarn::core {

// A name and a process-wide number. Every new object, copies included, draws
// the next number, so ids stay unique while names may repeat.
class Named
{
public:
    Named();
    Named(const Named& other);
    // Takes the name only; the id stays this object's own.
    Named& operator=(const Named& other);
    ~Named() = default;

    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    std::uint32_t getId() const { return m_id; }

private:
    std::uint32_t m_id;
    std::string m_name;
};

} // namespace quarn::core
