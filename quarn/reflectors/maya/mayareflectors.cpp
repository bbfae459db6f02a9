#include "quarn/reflectors/maya/mayareflectors.h"

#include "quarn/modules/maya/knownattribute.h"

namespace quarn::mayareflectors {

void reflectMaya()
{
    quarn::maya::KnownAttribute::table();
}

} // namespace quarn::mayareflectors
