#pragma once

#include <memory>
#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

// An attribute every new node of a type starts with, with its default when
// the conversion relies on one.
struct KnownAttribute
{
    int nodeType;
    const char* name;
    int kind;
    std::unique_ptr<MayaAttribute> defaultValue;

    // The table, built on first use (start-up builds it before main).
    static const std::vector<KnownAttribute>& table();
};

} // namespace quarn::maya
