#pragma once

#include <string>

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::objects {
class Node;
}

namespace quarn::render::passes {

// A selection of nodes that a SubsetRenderPass draws; negated, the pass
// draws the nodes the selection does not contain.
class Subset : public quarn::core::RefCounted
{
public:
    ~Subset() override = default;

    virtual void finalize() {}
    virtual bool contains(quarn::objects::Node& node) const = 0;

    bool isNegated() const { return m_negated; }
    void setNegated(bool negated) { m_negated = negated; }

private:
    bool m_negated = false;
};

using SubsetRefPtr = quarn::core::RefPtr<Subset>;

// Selects nodes by name: the whole name, or with substring set its start,
// case ignored unless caseSensitive is set.
class NameSubset : public Subset
{
public:
    NameSubset(const std::string& name, bool substring, bool caseSensitive)
        : m_name(name), m_substring(substring), m_caseSensitive(caseSensitive)
    {
    }

    bool contains(quarn::objects::Node& node) const override;

    const std::string& getName() const { return m_name; }
    bool isSubstring() const { return m_substring; }
    bool isCaseSensitive() const { return m_caseSensitive; }

private:
    std::string m_name;
    bool m_substring;
    bool m_caseSensitive;
};

} // namespace quarn::render::passes
