#include "quarn/render/passes/subset.h"

#include <algorithm>
#include <cctype>

#include "quarn/objects/node.h"

namespace quarn::render::passes {

namespace {

bool sameChar(char a, char b, bool caseSensitive)
{
    if (caseSensitive)
        return a == b;
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

} // namespace

bool NameSubset::contains(quarn::objects::Node& node) const
{
    const std::string& name = node.getName();
    if (name.size() < m_name.size())
        return false;
    if (!m_substring && name.size() != m_name.size())
        return false;
    return std::equal(m_name.begin(), m_name.end(), name.begin(),
                      [this](char a, char b) { return sameChar(a, b, m_caseSensitive); });
}

} // namespace quarn::render::passes
