#pragma once

#include <string>

#include "apps/pebblewick/menu/navigable.h"
#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/math/vector.h"
#include "quarn/modules/gui/view/button.h"
#include "quarn/modules/gui/view/modalwindow.h"
#include "quarn/reflect/value.h"

namespace quarn::objects {
class Node;
}

namespace quarn::pebblewick {

class BaseMenu;

// A yes/no question: a modal picture window with a Yes and a No button
// calling the handler's reflected methods "select" + name + "Yes" and
// "select" + name + "No". Built hidden; the owner shows its window, makes it
// its open dialog, and hides it again in both handlers.
class YesNoDialog : public quarn::core::RefCounted, public Navigable
{
public:
    // The position is in menu units, depth included; the handler is boxed
    // as the reflected value its methods are called on.
    YesNoDialog(quarn::objects::Node* parent, const quarn::reflect::Value& handler, BaseMenu* menu,
                const std::string& textureKey, const quarn::math::Vector& position, const std::string& name);
    ~YesNoDialog() override;

    // The common stepping over Yes and No.
    void navigate(int direction) override;

    quarn::gui::ModalWindow* getWindow() const { return m_window.get(); }
    quarn::gui::Button* getYesButton() const { return m_yesButton.get(); }
    quarn::gui::Button* getNoButton() const { return m_noButton.get(); }
    const std::string& getName() const { return m_name; }

private:
    quarn::gui::ButtonRefPtr makeButton(const std::string& label, float x, float y, float depth,
                                        const std::string& picture, const std::string& answer);

    BaseMenu* m_menu;
    quarn::core::RefPtr<quarn::gui::ModalWindow> m_window;
    quarn::objects::Node* m_parent;
    quarn::reflect::Value m_handler;
    std::string m_textureKey;
    quarn::math::Vector m_position;
    std::string m_name;
    quarn::gui::ButtonRefPtr m_yesButton;
    quarn::gui::ButtonRefPtr m_noButton;
};

using YesNoDialogRefPtr = quarn::core::RefPtr<YesNoDialog>;

} // namespace quarn::pebblewick
