#pragma once

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

// True only for the word yes or a number other than 0.
class BoolAttribute : public MayaAttribute
{
public:
    BoolAttribute() : MayaAttribute(ATTRIBUTE_BOOL) {}

    void setValue(const MELCommand& command) override;
    MayaAttribute* clone() const override { return new BoolAttribute(*this); }
    std::string toString() const override { return value ? "1" : "0"; }

    bool value = false;
};

} // namespace quarn::maya
