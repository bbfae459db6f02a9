#include "quarn/modules/gui/view/testpanel.h"

#include <iostream>

#include "quarn/modules/gui/guimanager.h"
#include "quarn/modules/gui/propertypanel/dataeditor.h"
#include "quarn/modules/gui/propertypanel/propertypanel.h"
#include "quarn/modules/gui/view/boxsizer.h"

namespace quarn::gui {

TestPanel::TestPanel() : m_out(&std::cout) {}

TestPanel::~TestPanel() = default;

void TestPanel::build()
{
    Frame::build();
    Window* client = getClientWindow();
    if (!client || m_propertyPanel)
        return;
    quarn::core::RefPtr<BoxSizer> sizer(new BoxSizer(BoxSizer::VERTICAL));
    WindowModelRefPtr model(makeModel("PropertyPanel", u"PropertyPanel", 0.0f, 0.0f));
    m_propertyPanel = new PropertyPanel();
    m_propertyPanel->setWindowModel(model.get());
    m_propertyPanel->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
    client->addChild(m_propertyPanel.get());
    sizer->addProportion(4);

    m_testObject = new PropertyTest();
    m_testObject->setLink(new PropertyTest());
    for (const char* text : {"test1", "test2", "test3"})
        m_testObject->addString(text);
    for (int i = 0; i < 3; ++i) {
        m_listed.emplace_back(new PropertyTest());
        m_testObject->addPropertyTest(m_listed.back().get());
    }

    client->setSizer(sizer.get());
    if (sizer->getWindow())
        sizer->layout();
}

void TestPanel::button1Handler(const CommandEvent& event)
{
    std::ostream& out = *m_out;
    out << "button1Handler: " << event.getWidgetPath() << std::endl;
    const PropertyTest* test = m_testObject.get();
    if (!test)
        return;
    out << "boolean:  " << test->getBoolean() << std::endl
        << "boolean1: " << test->getBoolean1() << std::endl
        << "boolean2: " << test->getBoolean2() << std::endl
        << "filename:  " << test->getFilename() << std::endl
        << "string:  " << test->getString() << std::endl
        << "string2: " << test->getString2() << std::endl
        << "floatingPoint: " << test->getFloatingPoint() << std::endl
        << "integer: " << test->getInteger() << std::endl
        << "vector: " << test->getVector() << std::endl
        << "quaternion: " << test->getQuaternion() << std::endl
        << "color: " << test->getColor() << std::endl
        << "enum2: " << test->getEnum2() << std::endl
        << "enumeration: " << test->getEnumeration() << std::endl;
}

void TestPanel::checkBoxHandler(const CommandEvent& event)
{
    *m_out << "checkBoxHandler: " << event.getWidgetPath() << " checked: " << (event.getInteger() != 0 ? 1 : 0)
           << std::endl;
}

void TestPanel::sliderHandler(const CommandEvent& event)
{
    *m_out << "sliderHandler: " << event.getWidgetPath() << " integer: " << event.getInteger() << std::endl;
}

void TestPanel::choiceHandler(const CommandEvent& event)
{
    *m_out << "choiceHandler: " << event.getWidgetPath() << " integer: " << event.getInteger()
           << " string: " << fromU16(event.getString()) << std::endl;
}

void TestPanel::writeText(const char* handler, const CommandEvent& event)
{
    *m_out << handler << ": " << event.getWidgetPath() << " string: " << fromU16(event.getString()) << std::endl;
}

void TestPanel::textHandler(const CommandEvent& event) { writeText("textHandler", event); }

void TestPanel::textEnterHandler(const CommandEvent& event) { writeText("textEnterHandler", event); }

} // namespace quarn::gui
