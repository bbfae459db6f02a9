#pragma once

#include "quarn/core/refptr.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

// One drawn piece of a bubble row: a text run, a picture or a sound, placed
// left to right by its row. The step-by-step display (isComplete, showNext)
// is kept for texts that reveal themselves; the game's bubbles show
// everything at once.
class BubbleFragment : public quarn::objects::Node
{
public:
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual bool isComplete() const = 0;
    virtual void showNext() = 0;
};

using BubbleFragmentRefPtr = quarn::core::RefPtr<BubbleFragment>;

} // namespace quarn::pebblewick
