/*
 * Builds and copies the sample object and removes entries from its lists. The three remove methods
 * share one helper, which takes out every match and does nothing when there is none.
 */
#include "quarn/modules/gui/propertytest.h"

#include <algorithm>

namespace quarn::gui {

namespace {

// The element must not refer into the list itself, because std::remove overwrites entries while it
// still compares. The callers pass their own by-value parameters, so this holds.
template <class List, class Element> void removeEvery(List& list, const Element& element)
{
    list.erase(std::remove(list.begin(), list.end(), element), list.end());
}

} // namespace

PropertyTest::PropertyTest()
    : m_matrix(1.1f, 2.2f, 3.3f, 4.4f, 5.5f, 6.6f, 7.7f, 8.8f, 9.9f, 10.1f, 11.11f, 12.12f, 13.13f, 14.14f, 15.15f,
               16.16f)
{
}

// The base is default-constructed, so the copy does not take over the other object's reference
// count. A new field must be added to this list, or copies will silently get its default.
PropertyTest::PropertyTest(const PropertyTest& other)
    : quarn::core::RefCounted(), m_boolean(other.m_boolean), m_boolean1(other.m_boolean1),
      m_boolean2(other.m_boolean2), m_integer(other.m_integer), m_enumeration(other.m_enumeration),
      m_enum2(other.m_enum2), m_unsignedInteger(other.m_unsignedInteger), m_floatingPoint(other.m_floatingPoint),
      m_doublePoint(other.m_doublePoint), m_string(other.m_string), m_string2(other.m_string2),
      m_filename(other.m_filename), m_vector(other.m_vector), m_quaternion(other.m_quaternion),
      m_matrix(other.m_matrix), m_color(other.m_color), m_strings(other.m_strings),
      m_propertyTests(other.m_propertyTests), m_propertyTests2(other.m_propertyTests2), m_link(other.m_link)
{
}

PropertyTest::~PropertyTest() = default;

void PropertyTest::removeString(std::string text) { removeEvery(m_strings, text); }

void PropertyTest::removePropertyTest(PropertyTest* test) { removeEvery(m_propertyTests, test); }

void PropertyTest::removePropertyTest2(PropertyTest* test) { removeEvery(m_propertyTests2, test); }

} // namespace quarn::gui
