#pragma once

#include <memory>
#include <string>
#include <vector>

#include "quarn/modules/maya/attributes/mayamultiattribute.h"
#include "quarn/modules/maya/melexception.h"

namespace quarn::maya {

// Numbered sets of multi attributes: the colour sets and UV sets of a mesh.
// Only the points of a set ("clsp" or "uvsp") are read; set names and other
// parts are ignored. Entries not yet written are null.
template <class E, int K> class MultiAttributeSet : public MayaAttribute
{
public:
    MultiAttributeSet() : MayaAttribute(K) {}

    MultiAttributeSet(const MultiAttributeSet& other) : MayaAttribute(other)
    {
        sets.reserve(other.sets.size());
        for (const std::unique_ptr<E>& set : other.sets)
            sets.emplace_back(set ? static_cast<E*>(set->clone()) : nullptr);
    }

    static const char* pointsName() { return K == ATTRIBUTE_COLORSET ? "clsp" : "uvsp"; }

    void setValue(const MELCommand& command) override
    {
        std::string text = command.getStringArgument(0);
        if (text.empty())
            QUARN_THROW(MELException, "Invalid MEL command", command);
        text.erase(0, 1);
        unsigned int setIndex = 0;
        unsigned int unused = 0;
        getMultiAttributeBounds(command, text, setIndex, unused);
        std::size_t points = text.find(pointsName());
        if (points == std::string::npos)
            return;
        unsigned int first = 0;
        unsigned int last = 0;
        getMultiAttributeBounds(command, text.substr(points), first, last);
        checkElementCount(command, static_cast<std::int64_t>(setIndex) + 1, MAX_SET_COUNT);
        if (setIndex >= sets.size())
            sets.resize(static_cast<std::size_t>(setIndex) + 1);
        if (!sets[setIndex])
            sets[setIndex] = std::make_unique<E>();
        sets[setIndex]->fill(command, first, last);
    }

    MayaAttribute* clone() const override { return new MultiAttributeSet(*this); }

    std::vector<std::unique_ptr<E>> sets;
};

using ColorSetAttribute = MultiAttributeSet<Float4MultiAttribute, ATTRIBUTE_COLORSET>;
using UVSetAttribute = MultiAttributeSet<Float2MultiAttribute, ATTRIBUTE_UVSET>;

} // namespace quarn::maya
