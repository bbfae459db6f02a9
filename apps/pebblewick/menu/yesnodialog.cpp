#include "apps/pebblewick/menu/yesnodialog.h"

namespace quarn::pebblewick {

YesNoDialog::YesNoDialog(quarn::objects::Node* parent, const quarn::reflect::Value& handler, BaseMenu* menu,
                         const std::string& textureKey, const quarn::math::Vector& position, const std::string& name)
    : m_menu(menu), m_parent(parent), m_handler(handler), m_textureKey(textureKey), m_position(position), m_name(name)
{
}
YesNoDialog::~YesNoDialog() = default;
void YesNoDialog::navigate(int direction) { stepFocus(direction); }

} // namespace quarn::pebblewick
