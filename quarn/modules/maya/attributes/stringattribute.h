/*
 * Holds one string, empty at first, that setValue replaces from a command and toString returns to
 * callers.
 */
#pragma once

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

class StringAttribute : public MayaAttribute
{
public:
    StringAttribute() : MayaAttribute(ATTRIBUTE_STRING) {}

    void setValue(const MELCommand& command) override;
    MayaAttribute* clone() const override { return new StringAttribute(*this); }
    std::string toString() const override { return value; }

    std::string value;
};

} // namespace quarn::maya
