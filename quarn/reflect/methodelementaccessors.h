#pragma once

#include <memory>

#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/methodcaller.h"
#include "quarn/reflect/value.h"

namespace quarn::reflect {

// Adds through a one-argument member function of the owner.
class MethodElementAdder : public ElementAdder
{
public:
    explicit MethodElementAdder(MethodCaller* adder) : m_adder(adder) {}
    void add(const Value& owner, const Value& element) const override;

private:
    std::unique_ptr<MethodCaller> m_adder;
};

// Removes through a one-argument member function; clears through one
// without argument, when there is one.
class MethodElementRemover : public ElementRemover
{
public:
    MethodElementRemover(MethodCaller* remover, MethodCaller* clearer) : m_remover(remover), m_clearer(clearer) {}
    void remove(const Value& owner, const Value& element) const override;
    void clear(const Value& owner) const override;

private:
    std::unique_ptr<MethodCaller> m_remover;
    std::unique_ptr<MethodCaller> m_clearer;
};

// Sets through a two-argument member function (position or key, value).
class MethodElementSetter : public ElementSetter
{
public:
    explicit MethodElementSetter(MethodCaller* setter) : m_setter(setter) {}
    void set(const Value& owner, const Value& positionOrKey, const Value& value) const override;

private:
    std::unique_ptr<MethodCaller> m_setter;
};

} // namespace quarn::reflect
