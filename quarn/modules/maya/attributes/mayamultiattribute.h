#pragma once

#include <array>
#include <vector>

#include "quarn/modules/maya/attributes/numberconversion.h"
#include "quarn/modules/maya/melcommand.h"

namespace quarn::maya {

// A vector of elements of N numeric components, addressed by index ranges.
template <class T, int N, int K> class MayaMultiAttribute : public MayaAttribute
{
public:
    using Element = std::array<T, N>;

    MayaMultiAttribute() : MayaAttribute(K) {}

    void setValue(const MELCommand& command) override
    {
        unsigned int first = 0;
        unsigned int last = 0;
        getMultiAttributeBounds(command, command.getStringArgument(0), first, last);
        fill(command, first, last);
    }

    // Grows to last + 1 elements and reads the values from argument 1 on into
    // the elements from first on; it stops when the values run out and may
    // go on past last into elements the vector already has.
    void fill(const MELCommand& command, unsigned int first, unsigned int last)
    {
        std::int64_t count = static_cast<std::int64_t>(last) + 1;
        checkElementCount(command, count, maxElementCount());
        if (elements.size() < static_cast<std::size_t>(count))
            elements.resize(static_cast<std::size_t>(count), Element{});
        std::size_t argument = 1;
        if (command.arguments.size() <= argument)
            return;
        for (std::size_t element = first; element < elements.size(); ++element) {
            for (int i = 0; i < N; ++i)
                elements[element][i] = convertNumber<T>(command.getNumberArgument(argument++));
            if (argument >= command.arguments.size())
                break;
        }
    }

    MayaAttribute* clone() const override { return new MayaMultiAttribute(*this); }

    std::vector<Element> elements;
};

using Float2MultiAttribute = MayaMultiAttribute<float, 2, ATTRIBUTE_FLOAT2MULTI>;
using Float3MultiAttribute = MayaMultiAttribute<float, 3, ATTRIBUTE_FLOAT3MULTI>;
using Float4MultiAttribute = MayaMultiAttribute<float, 4, ATTRIBUTE_FLOAT4MULTI>;
using Long2MultiAttribute = MayaMultiAttribute<std::int32_t, 2, ATTRIBUTE_LONG2MULTI>;
using Long3MultiAttribute = MayaMultiAttribute<std::int32_t, 3, ATTRIBUTE_LONG3MULTI>;

} // namespace quarn::maya
