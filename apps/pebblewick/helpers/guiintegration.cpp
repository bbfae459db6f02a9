#include "apps/pebblewick/helpers/guiintegration.h"

namespace quarn::pebblewick {

void GuiIntegration::init(Level* level)
{
    record("init", static_cast<const void*>(level));
}

void GuiIntegration::deinit(Level* level)
{
    record("deinit", static_cast<const void*>(level));
}

void GuiIntegration::menuCutscenesClicked(const quarn::gui::Event&)
{
    record("menuCutscenesClicked");
}

void GuiIntegration::menuCamerasClicked(const quarn::gui::Event&)
{
    record("menuCamerasClicked");
}

void GuiIntegration::menuLevelClicked(const quarn::gui::Event&)
{
    record("menuLevelClicked");
}

void GuiIntegration::menuDebugPassesClicked(const quarn::gui::Event&)
{
    record("menuDebugPassesClicked");
}

} // namespace quarn::pebblewick
