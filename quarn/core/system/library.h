#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"

namespace quarn::system {

// A loaded dynamic library; the symbol lookup answers null for unknown names.
class Library : public quarn::core::RefCounted
{
public:
    ~Library() override;

    virtual void* getSymbol(const char* name) = 0;
};

using LibraryRefPtr = quarn::core::RefPtr<Library>;

} // namespace quarn::system
