#pragma once

#include <ostream>
#include <vector>

#include "quarn/modules/gui/event.h"
#include "quarn/modules/gui/propertytest.h"
#include "quarn/modules/gui/view/frame.h"

namespace quarn::gui {

class PropertyPanel;

// A developer frame: a property panel over a test object, and handlers that
// print every event bound to them to the standard output.
class TestPanel : public Frame
{
public:
    TestPanel();
    ~TestPanel() override;

    void build() override;

    void button1Handler(const CommandEvent& event);
    void checkBoxHandler(const CommandEvent& event);
    void sliderHandler(const CommandEvent& event);
    void choiceHandler(const CommandEvent& event);
    void textHandler(const CommandEvent& event);
    void textEnterHandler(const CommandEvent& event);

    PropertyTest* getTestObject() const { return m_testObject.get(); }
    PropertyPanel* getPropertyPanel() const { return m_propertyPanel.get(); }
    // Where the handlers write; the standard output unless changed.
    void setOutput(std::ostream& out) { m_out = &out; }

private:
    void writeText(const char* handler, const CommandEvent& event);

    quarn::core::RefPtr<PropertyTest> m_testObject;
    quarn::core::RefPtr<PropertyPanel> m_propertyPanel;
    // The test object's list holds plain pointers; the panel keeps them alive.
    std::vector<quarn::core::RefPtr<PropertyTest>> m_listed;
    std::ostream* m_out;
};

using TestPanelRefPtr = quarn::core::RefPtr<TestPanel>;

} // namespace quarn::gui
