/*
 * Ties registry membership to the object's lifetime; when add runs, the derived part is not yet
 * constructed.
 */
#include "apps/pebblewick/tests/testcase.h"

#include "apps/pebblewick/tests/testregistry.h"

namespace quarn::unittest {

TestCase::TestCase(const std::string& name) : m_name(name) { TestRegistry::instance().add(this); }

TestCase::~TestCase() { TestRegistry::instance().remove(this); }

} // namespace quarn::unittest
