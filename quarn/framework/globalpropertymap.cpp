#include "quarn/framework/globalpropertymap.h"

namespace quarn::framework {

GlobalPropertyMap& GlobalPropertyMap::instance()
{
    static GlobalPropertyMap map;
    return map;
}

quarn::reflect::Value GlobalPropertyMap::getValue(const std::string& name)
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? quarn::reflect::Value() : found->second;
}

void GlobalPropertyMap::registerValue(const std::string& name, quarn::reflect::Value value)
{
    m_values[name] = std::move(value);
}

} // namespace quarn::framework
