#pragma once

#include <string>

#include "quarn/modules/gui/view/checkbox.h"
#include "quarn/modules/gui/view/choice.h"

namespace quarn::pebblewick {

// A borderless choice with a new model of that name, caption and size; the
// select button only when asked for.
quarn::gui::ChoiceRefPtr createChoice(const std::string& name, const std::string& caption, float width,
                                      float height, bool selectButton);

// A borderless check box with a new model of that name, caption and size,
// its box of the given size showing the checked and unchecked pictures
// (files, loaded through the asset manager; a missing one throws).
quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height, float boxWidth, float boxHeight,
                                          const std::string& checkedPicture, const std::string& uncheckedPicture);

} // namespace quarn::pebblewick
