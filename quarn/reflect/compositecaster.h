#pragma once

#include <vector>

#include "quarn/reflect/valuecaster.h"

namespace quarn::reflect {

struct NumericStep;

// Casters applied one after the other. The steps belong to the caster
// tables of their source types; the composite owns only its list.
class CompositeCaster : public ValueCaster
{
public:
    explicit CompositeCaster(std::vector<const ValueCaster*> chain);

    Value& cast(Value& result, const Value& source) const override;
    TypeInfoPtr getSourceType() const override;
    TypeInfoPtr getTargetType() const override;
    // An empty chain hands the source on unchanged (the source type already
    // binds to the request), so the source stands in for its target.
    bool canCast(const TypeInfoPtr& source, const TypeInfoPtr& requested) const override;
    // Runs the steps on raw numbers when every step can.
    bool castNumber(const void* source, void* target) const override;
    // Runs the steps on raw pointers when every step can.
    bool castPointer(const Value& source, void*& target) const override;
    bool castAddress(void* source, void*& target) const override;
    bool isComposite() const override { return true; }
    const std::vector<const ValueCaster*>& chain() const { return m_chain; }

private:
    // Runs the steps from `first` on on the address.
    bool castAddressFrom(std::size_t first, void* address, void*& target) const;

    std::vector<const ValueCaster*> m_chain;
    // The steps on raw numbers when every caster of the chain is a built-in
    // numeric one; empty otherwise.
    std::vector<const NumericStep*> m_numeric;
    // The chain's ends, kept so that a conversion asks no step for them.
    TypeInfoPtr m_source;
    TypeInfoPtr m_target;
};

} // namespace quarn::reflect
