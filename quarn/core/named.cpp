/*
 * Hands out object ids from one counter shared by both constructors.
 */
#include "quarn/core/named.h"

namespace quarn::core {

namespace {

std::uint32_t nextId()
{
    static std::uint32_t counter = 0;
    // Incrementing first makes 1 the first id.
    return ++counter;
}

} // namespace

Named::Named() : m_id(nextId()) {}

Named::Named(const Named& other) : m_id(nextId()), m_name(other.m_name) {}

Named& Named::operator=(const Named& other)
{
    m_name = other.m_name;
    return *this;
}

} // namespace quarn::core
