#pragma once

#include <string>

#include "apps/pebblewick/scenario/bubblefragment.h"
#include "quarn/graphics/texture.h"

namespace quarn::pebblewick {

class BubbleTextRow;

// A picture of a bubble row, as high as the row's current font and as wide
// as its aspect asks; its top-left corner is the node's origin.
class ImageFragment : public BubbleFragment
{
public:
    ImageFragment(const std::string& key, BubbleTextRow* row);
    // The picture of that key (null: none) at that height.
    ImageFragment(quarn::graphics::Texture* texture, float height);
    ~ImageFragment() override;

    float width() const override { return m_width; }
    float height() const override { return m_height; }
    bool isComplete() const override { return !isHidden(); }
    void showNext() override { hide(false, true); }

private:
    void build(quarn::graphics::Texture* texture);

    float m_width = 0.0f;
    float m_height = 0.0f;
};

} // namespace quarn::pebblewick
