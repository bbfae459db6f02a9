/*
 * Holds one or more numbers taken from a command's arguments, and gives a single number back as
 * text.
 */
#pragma once

#include <array>
#include <locale>
#include <sstream>

#include "quarn/modules/maya/attributes/numberconversion.h"
#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

// A fixed number of numeric components: double, double2, double3, float,
// float2, float3, long and long2.
template <class T, int N, int K> class MayaSimpleAttribute : public MayaAttribute
{
public:
    MayaSimpleAttribute() : MayaAttribute(K) {}

    void setValue(const MELCommand& command) override
    {
        // Only a single number may be missing, and then keeps its value; longer attributes ask for
        // all N arguments.
        if (N == 1 && command.arguments.size() < 2)
            return;
        // Argument 0 is passed over: with N = 3, arguments 1 to 3 fill value[0] to value[2].
        for (int i = 0; i < N; ++i)
            value[i] = convertNumber<T>(command.getNumberArgument(static_cast<std::size_t>(i) + 1));
    }

    MayaAttribute* clone() const override { return new MayaSimpleAttribute(*this); }

    std::string toString() const override
    {
        if constexpr (N != 1) {
            return std::string();
        } else {
            std::ostringstream out;
            // The classic locale keeps the decimal point and adds no digit grouping, whatever the
            // global locale is. The stream's default precision still applies, so 3.14159265
            // becomes 3.14159.
            out.imbue(std::locale::classic());
            out << value[0];
            return out.str();
        }
    }

    // The braces zero the components, so an attribute that was never set reads as 0.
    std::array<T, N> value{};
};

using DoubleAttribute = MayaSimpleAttribute<double, 1, ATTRIBUTE_DOUBLE>;
using Double2Attribute = MayaSimpleAttribute<double, 2, ATTRIBUTE_DOUBLE2>;
using Double3Attribute = MayaSimpleAttribute<double, 3, ATTRIBUTE_DOUBLE3>;
using FloatAttribute = MayaSimpleAttribute<float, 1, ATTRIBUTE_FLOAT>;
using Float2Attribute = MayaSimpleAttribute<float, 2, ATTRIBUTE_FLOAT2>;
using Float3Attribute = MayaSimpleAttribute<float, 3, ATTRIBUTE_FLOAT3>;
using LongAttribute = MayaSimpleAttribute<std::int32_t, 1, ATTRIBUTE_LONG>;
using Long2Attribute = MayaSimpleAttribute<std::int32_t, 2, ATTRIBUTE_LONG2>;

} // namespace quarn::maya
