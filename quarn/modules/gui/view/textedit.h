#pragma once

#include <cstdint>
#include <string>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/view/guitext.h"
#include "quarn/modules/gui/view/scrollbar.h"
#include "quarn/modules/gui/view/window.h"
#include "quarn/objects/node.h"

namespace quarn::gui {

// An editable text field. The model's label is the value; the text shown is
// the last one the validator (if any) accepted. Typing edits at a bar
// cursor, Return inserts a line break (multiline) or fires "evttextenter",
// and every accepted change fires "evttext". Scroll bars appear while the
// text outgrows the field; the field is a viewport onto the text.
class TextEdit : public Window
{
public:
    static constexpr std::int32_t KEY_BACKSPACE = 8;
    static constexpr std::int32_t KEY_RETURN = 13;
    static constexpr std::int32_t KEY_SPACE = 32;
    static constexpr std::int32_t KEY_MINUS = 45;
    static constexpr std::int32_t KEY_PERIOD = 46;
    static constexpr std::int32_t KEY_DELETE = 127;
    static constexpr std::int32_t KEY_UP = 273;
    static constexpr std::int32_t KEY_DOWN = 274;
    static constexpr std::int32_t KEY_RIGHT = 275;
    static constexpr std::int32_t KEY_LEFT = 276;

    TextEdit();

    void setSize(float width, float height) override;
    // Shows the label as it is, with the cursor at the start.
    void updateLabel() override;
    void clip(ClipRectangle rectangle) override;
    void unclip() override;
    // Makes the text, the cursor and the scroll bars on the first build only.
    void build() override;
    void onLeftDown() override;
    // Every key reaching an editable, built field is consumed.
    bool onKey(std::int32_t key) override;
    void onFocus(bool focused) override;
    void onEnabledChanged() override;

    // Writes the label, then shows the text and fires "evttext" unless the
    // validator refuses it; a refused text stays in the label.
    bool setText(const std::u16string& text);
    // The label.
    std::u16string getText() const;

    void verticalScrollingHandler(const ScrollEvent& event);
    void horizontalScrollingHandler(const ScrollEvent& event);

    void updateLayout();
    void updateScrollBars();
    void updateCursorNode();
    void scrollToCursor();
    void updateColumn();
    void cursorUp();
    void cursorDown();

    std::int32_t getCursorIndex() const { return m_cursorIndex; }
    void setCursorIndex(std::int32_t index) { m_cursorIndex = index; }
    std::int32_t getColumn() const { return m_column; }
    bool isMultiline() const { return m_multiline; }
    void setMultiline(bool multiline) { m_multiline = multiline; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    GuiText* getGuiText() const { return m_text.get(); }
    quarn::objects::Node* getCursorNode() const { return m_cursorNode.get(); }
    bool showsCursor() const { return m_cursorNode && m_cursorNode->getParent() == this; }
    ScrollBar* getVerticalScrollBar() const { return m_verticalBar.get(); }
    ScrollBar* getHorizontalScrollBar() const { return m_horizontalBar.get(); }

private:
    // The shown text's size in pixels.
    struct Extent
    {
        float width = 0.0f;
        float height = 0.0f;
    };
    Extent measure();
    void updateScrollBars(const Extent& extent);
    // Puts the character in at the cursor; the cursor follows when accepted.
    void insert(char16_t c);
    // Moves right up to the column, stopping before a line feed.
    void moveToColumn();
    float lineHeight() const;
    ScrollBar* makeBar(const char* name, bool horizontal, const char* handler);
    const std::u16string& shown() const { return m_text->getText(); }

    quarn::objects::NodeRefPtr m_textNode;
    GuiTextRefPtr m_text;
    quarn::objects::NodeRefPtr m_cursorNode;
    ScrollBarRefPtr m_verticalBar;
    ScrollBarRefPtr m_horizontalBar;
    std::int32_t m_cursorIndex = 0;
    std::int32_t m_column = 0;
    bool m_multiline = true;
    bool m_readOnly = false;
    bool m_measured = false;
    std::u16string m_measuredText;
    Extent m_extent;
};

using TextEditRefPtr = quarn::core::RefPtr<TextEdit>;

} // namespace quarn::gui
