/*
 * Gives the property editors their common parts: access to the proxy, text conversion and the
 * building of child windows. A subclass adds its title, rows and controls through these helpers
 * and then makes sure that the editor has a vertical sizer. Rows are windows with a horizontal
 * sizer of their own, filled child by child.
 */
#include "quarn/modules/gui/propertypanel/dataeditor.h"

#include "quarn/core/exception.h"
#include "quarn/core/stringutils.h"
#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/model/windowmodel.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/reflect/property.h"

namespace quarn::gui {

std::u16string toU16(const std::string& text)
{
    std::u16string wide;
    wide.reserve(text.size());
    // The unsigned type matters: byte 0xE9 becomes U+00E9, where a signed char would be extended
    // to 0xFFE9. Bytes are widened one by one, with no UTF-8 decoding.
    for (unsigned char c : text)
        wide.push_back(char16_t(c));
    return wide;
}

std::string fromU16(const std::u16string& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    // Keeps the length: a unit from 256 up becomes one blank.
    for (char16_t c : text)
        narrow.push_back(c < 256 ? char(c) : ' ');
    return narrow;
}

WindowModel* makeModel(const std::string& name, const std::u16string& label, float width, float height)
{
    WindowModel* model = WindowModel::create(name, label, width, height, 0.0f, 0.0f);
    return model;
}

DataEditor::DataEditor(const DataProxyRefPtr& proxy) : Window(WindowRectangle::NO_BORDER), m_proxy(proxy) {}

DataEditor::~DataEditor() = default;

PropertyDataProxy& DataEditor::propertyProxy() const
{
    auto* proxy = dynamic_cast<PropertyDataProxy*>(m_proxy.get());
    if (!proxy)
        QUARN_THROW(quarn::core::Exception, "data editor without a property proxy");
    return *proxy;
}

std::u16string DataEditor::propertyName() const
{
    quarn::reflect::Property* property = nullptr;
    // The base proxy has no getProperty, so both kinds are tried; any other proxy gives an empty
    // name.
    if (auto* proxy = dynamic_cast<PropertyDataProxy*>(m_proxy.get()))
        property = proxy->getProperty();
    else if (auto* container = dynamic_cast<ContainerDataProxy*>(m_proxy.get()))
        property = container->getProperty();
    return property ? toU16(property->prettyName()) : std::u16string();
}

void DataEditor::addTitle()
{
    quarn::core::RefPtr<StaticText> title = new StaticText;
    title->setFont(GuiManager::propertyLabelFont());
    title->setWindowModel(makeModel("StaticText", propertyName(), 100, PropertyPanel::labelLineHeight()));
    place(this, title.get());
}

void DataEditor::ensureSizer(float spacing)
{
    // A sizer set earlier stays, with its own spacing.
    if (getSizer())
        return;
    auto* sizer = new BoxSizer(BoxSizer::VERTICAL);
    sizer->setSpacing(spacing);
    setSizer(sizer);
}

void DataEditor::place(Window* parent, Window* child)
{
    child->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    parent->addChild(child);
}

void DataEditor::bindHandler(Window* child, const char* eventType, const char* handler)
{
    // The method is named by a string, so renaming a handler means changing its string too.
    child->bind(quarn::core::Identifier(eventType), GuiManager::createCallAction(quarn::reflect::Value(this), handler));
}

Window* DataEditor::addRow(const std::string& name, float height, float spacing)
{
    WindowRefPtr row = new Window(WindowRectangle::NO_BORDER);
    auto* sizer = new BoxSizer(BoxSizer::HORIZONTAL);
    sizer->setSpacing(spacing);
    row->setSizer(sizer);
    row->setWindowModel(makeModel(name, toU16(name), 100, height));
    place(this, row.get());
    // The local reference ends here; the row lives on as the editor's child.
    return row.get();
}

void DataEditor::addToRow(Window* row, Window* child, std::uint32_t proportion)
{
    place(row, child);
    // addProportion names no child, so proportions follow the order of the calls, one for each
    // child added.
    if (auto* sizer = dynamic_cast<BoxSizer*>(row->getSizer()))
        sizer->addProportion(proportion);
}

} // namespace quarn::gui
