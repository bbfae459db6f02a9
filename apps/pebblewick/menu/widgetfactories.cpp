#include "apps/pebblewick/menu/widgetfactories.h"

#include "quarn/graphics/texture.h"
#include "quarn/modules/gui/model/windowmodel.h"

namespace quarn::pebblewick {

using quarn::gui::WindowModel;
using quarn::gui::WindowRectangle;

quarn::gui::ChoiceRefPtr createChoice(const std::string& name, const std::string& caption, float width,
                                      float height, bool selectButton)
{
    quarn::gui::ChoiceRefPtr choice(new quarn::gui::Choice(WindowRectangle::NO_BORDER));
    choice->setNoSelectButton(!selectButton);
    choice->setWindowModel(WindowModel::create(name, quarn::gui::widenLabel(caption), width, height, 0.0f, 0.0f));
    return choice;
}

quarn::gui::CheckBoxRefPtr createCheckBox(const std::string& name, const std::string& caption, float width,
                                          float height, float boxWidth, float boxHeight,
                                          const std::string& checkedPicture, const std::string& uncheckedPicture)
{
    quarn::gui::CheckBoxRefPtr box(new quarn::gui::CheckBox(false, WindowRectangle::NO_BORDER));
    box->boxWidth = boxWidth;
    box->boxHeight = boxHeight;
    box->setCheckedTexture(quarn::graphics::Texture::loadFromFileWithFlags(checkedPicture, 0).get());
    box->setUncheckedTexture(quarn::graphics::Texture::loadFromFileWithFlags(uncheckedPicture, 0).get());
    box->setWindowModel(WindowModel::create(name, quarn::gui::widenLabel(caption), width, height, 0.0f, 0.0f));
    return box;
}

} // namespace quarn::pebblewick
