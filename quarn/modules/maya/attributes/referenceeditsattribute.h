#pragma once

#include <string>
#include <vector>

#include "quarn/modules/maya/mayaattribute.h"

namespace quarn::maya {

class MayaImportContext;
class MayaNode;

// The edits a scene made to the nodes of one of its references, in groups.
class ReferenceEditsAttribute : public MayaAttribute
{
public:
    struct Edit
    {
        // One recorded edit: its type and its text arguments.
        struct Op
        {
            int type = 0;
            std::vector<std::string> arguments;

            // Replays the edit on the nodes of the context; reference is the
            // node that recorded it (its placeholders resolve type 5 edits).
            void apply(MayaNode& reference, MayaImportContext& context) const;
        };

        std::string name;
        std::vector<Op> ops;
    };

    ReferenceEditsAttribute() : MayaAttribute(ATTRIBUTE_REFERENCEEDITS) {}

    // Appends the groups of the value; edits of types 0 and 1 are skipped,
    // types 2 to 5 recorded.
    void setValue(const MELCommand& command) override;
    MayaAttribute* clone() const override { return new ReferenceEditsAttribute(*this); }

    std::vector<Edit> edits;
};

} // namespace quarn::maya
