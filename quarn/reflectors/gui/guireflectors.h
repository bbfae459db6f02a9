#pragma once

// The GUI module's registrations ("gui" line of the start-up list).
namespace quarn::guireflectors {

// Events, models, the manager's defaults and the sizer base.
void reflectGuiCore();
// The windows, rectangles, texts and widgets.
void reflectGuiView();

// The property panel's test object, and the developer frame showing one.
void reflectPropertyTest();
void reflectTestPanel();

// Both, in order.
void reflectGui();

} // namespace quarn::guireflectors
