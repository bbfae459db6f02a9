/*
 * Pairs an owned instantiator with the parameter list it fills in once, at construction; invoke()
 * hands the arguments straight to that instantiator without consulting the list.
 */
#pragma once

#include <memory>

#include "quarn/reflect/parameter.h"
#include "quarn/reflect/symbol.h"
#include "quarn/reflect/typeinstantiator.h"

namespace quarn::reflect {

class Value;

class Constructor : public Symbol
{
public:
    // Takes the instantiator; the parameters come from it.
    explicit Constructor(TypeInstantiator* instantiator) : m_instantiator(instantiator)
    {
        // The unique_ptr already owns the instantiator here, so it is deleted even if
        // getParameters() throws.
        instantiator->getParameters(m_parameters);
    }

    const ParameterList& parameters() const { return m_parameters; }
    ParameterList& parameters() { return m_parameters; }

    Value& invoke(Value& result, const Value* arguments, int count) const
    {
        return m_instantiator->instantiate(result, arguments, count);
    }

private:
    ParameterList m_parameters;
    std::unique_ptr<TypeInstantiator> m_instantiator;
};

} // namespace quarn::reflect
