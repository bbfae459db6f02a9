#include "quarn/modules/gui/view/statictext.h"

#include "quarn/graphics/shader.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

void StaticText::build()
{
    Window::build();
    if (!getWindowModel())
        return;
    if (!m_textNode) {
        m_textNode = createTextNode(this, getWindowModel()->getLabel(), m_font.get());
        m_textNode->setTranslationXYZ(0.0f, 0.0f, GuiManager::childZOffset());
        m_text = dynamic_cast<GuiText*>(m_textNode->getVisual());
        if (m_text)
            m_text->updateMeshIfDirty();
    }
    setHidden(true);
}

std::u16string StaticText::getText() const { return m_text ? m_text->getText() : std::u16string(); }

void StaticText::setText(const std::u16string& text)
{
    if (!m_text)
        return;
    m_text->setText(text);
    m_text->raiseFlag(quarn::objects::Visual::FLAG_MESH_DIRTY);
    m_text->notifyChange();
    m_text->updateMeshIfDirty();
}

void StaticText::onEnabledChanged()
{
    if (m_text)
        m_text->setColor(isEnabled() ? GuiManager::defaultTextColor() : GuiManager::disabledColor());
}

void StaticText::clip(ClipRectangle rectangle)
{
    Window::clip(rectangle);
    if (!m_text || !m_text->getMaterial())
        return;
    const quarn::math::Vector& t = getTranslation();
    rectangle.left -= t.x;
    rectangle.right -= t.x;
    rectangle.top += t.y;
    rectangle.bottom += t.y;
    if (quarn::graphics::Shader* shader = m_text->getMaterial()->shader())
        WindowRectangle::clipShader(*shader, rectangle);
}

void StaticText::unclip()
{
    Window::unclip();
    if (m_text && m_text->getMaterial())
        if (quarn::graphics::Shader* shader = m_text->getMaterial()->shader())
            WindowRectangle::unclipShader(*shader);
}

StaticText* createStaticText(const std::string& name, const std::u16string& label)
{
    StaticTextRefPtr text = new StaticText;
    text->setWindowModel(WindowModel::create(name, label, 0.0f, 0.0f, 0.0f, 0.0f));
    return text.handOver();
}

} // namespace quarn::gui
