#pragma once

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/propertypanel/dataeditor.h"
#include "quarn/modules/gui/view/textedit.h"

namespace quarn::gui {

// A title above a one-line text field; Enter writes the field's text.
class StringDataEditor : public DataEditor
{
public:
    explicit StringDataEditor(const DataProxyRefPtr& proxy) : DataEditor(proxy) {}
    ~StringDataEditor() override;

    void build() override;
    virtual void textHandler(const CommandEvent& event);
    virtual void textEnterHandler(const CommandEvent& event);

    TextEdit* getTextEdit() const { return m_textEdit.get(); }

protected:
    quarn::core::RefPtr<TextEdit> m_textEdit;
};

// Edits a float or double property; the field accepts decimal numbers only.
class FloatDataEditor : public StringDataEditor
{
public:
    explicit FloatDataEditor(const DataProxyRefPtr& proxy) : StringDataEditor(proxy) {}

    void build() override;
    void textHandler(const CommandEvent& event) override;
    void textEnterHandler(const CommandEvent& event) override;
};

// Edits an int, or with the unsigned flag an unsigned int or size property.
class IntDataEditor : public StringDataEditor
{
public:
    IntDataEditor(const DataProxyRefPtr& proxy, bool isUnsigned) : StringDataEditor(proxy), m_unsigned(isUnsigned) {}

    void build() override;
    void textHandler(const CommandEvent& event) override;
    void textEnterHandler(const CommandEvent& event) override;

    bool isUnsigned() const { return m_unsigned; }

private:
    bool m_unsigned;
};

} // namespace quarn::gui
