#pragma once

#include <string>
#include <vector>

#include "apps/pebblewick/scenario/bubblefragment.h"
#include "quarn/graphics/color.h"
#include "quarn/graphics/font.h"
#include "quarn/objects/node.h"

namespace quarn::pebblewick {

class Scenario;

// One row of a bubble's text, read for its markup and laid out left to
// right in fragments, smaller ones centred on the row:
//   "*" to "****"  size 3 to 0 (fonts 20, 29, 36, 100); the same marker
//                  closes the size it opened
//   "#name words#" the words in the director's colour of that name
//   "[key]"        a picture as high as the current size
//   "{key}"        a sound, silent
//   "<action>"     the control bound to the player's action, in blue
// An unterminated key takes the rest of the row; closers beyond the openers
// are ignored.
class BubbleTextRow : public quarn::objects::Node
{
public:
    // The fonts and colours of the director given, here that of the current
    // level; without a director, texts have no font and colours are white.
    explicit BubbleTextRow(const std::wstring& text);
    BubbleTextRow(const std::wstring& text, Scenario* scenario);
    ~BubbleTextRow() override;

    static constexpr int DEFAULT_SIZE = 2;
    // The pixel size of the font of a size index (100, 36, 29, 20).
    static int fontSize(int sizeIndex);

    const std::vector<BubbleFragmentRefPtr>& getFragments() const { return m_fragments; }
    const std::wstring& getString() const { return m_string; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    bool isColorOpen() const { return m_colorOpen; }
    int currentSize() const { return m_sizeStack.back(); }
    const quarn::graphics::Color& currentColor() const { return m_colorStack.back(); }
    quarn::graphics::Font* currentFont() const;
    Scenario* getScenario() const { return m_scenario; }
    float getScale() const { return m_scale; }

private:
    void parse();
    void layout();
    void flush(std::wstring& run);
    void append(BubbleFragment* fragment);
    // The characters from i up to the closer (consumed) or the row's end.
    std::wstring readUntil(std::size_t& i, wchar_t closer) const;
    void sizeMarker(std::size_t& i);
    void colorMarker(std::size_t& i);
    void actionMarker(std::size_t& i);
    quarn::graphics::Color namedColor(const std::string& name) const;
    void popColor();

    std::vector<BubbleFragmentRefPtr> m_fragments;
    std::vector<int> m_sizeStack;
    std::vector<quarn::graphics::Color> m_colorStack;
    std::wstring m_string;
    float m_width = 0.0f;
    float m_height = 0.0f;
    bool m_colorOpen = false;
    Scenario* m_scenario;
    float m_scale = 0.0f;
};

using BubbleTextRowRefPtr = quarn::core::RefPtr<BubbleTextRow>;

} // namespace quarn::pebblewick
