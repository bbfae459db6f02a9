#pragma once

#include <string>
#include <vector>

#include "quarn/reflect/symbol.h"

namespace quarn::reflect {

class Type;

// A parameter of a method or constructor. The fallback score lets a
// constructor take an argument that neither matches nor converts.
class Parameter : public Symbol
{
public:
    explicit Parameter(Type* type, const std::string& name = std::string(), int fallbackScore = 0)
        : Symbol(name), m_type(type), m_fallbackScore(fallbackScore)
    {
    }

    Type* type() const { return m_type; }
    int fallbackScore() const { return m_fallbackScore; }
    void setFallbackScore(int score) { m_fallbackScore = score; }

private:
    Type* m_type;
    int m_fallbackScore;
};

using ParameterInfo = Parameter;
using ParameterList = std::vector<Parameter>;

} // namespace quarn::reflect
