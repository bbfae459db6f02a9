/*
 * Builds a panel out of child windows and keeps them in place when it is resized. build makes the
 * title bar, its text and the parts from the window model's size, and setSize repeats the same
 * position arithmetic for the existing parts, so a layout change has to be made in both. The
 * resize grip feeds back into setSize through dragFrameGrip, which inverts the grip's placement
 * and has to match it too.
 */
#include "quarn/modules/gui/view/frame.h"

#include "quarn/logic/callaction.h"
#include "quarn/modules/gui/eventtypes.h"
#include "quarn/modules/gui/guimanager.h"

namespace quarn::gui {

void Frame::buildTitleBar()
{
    // A rectangle already set as the visual is reused; otherwise the cast yields null and a new
    // one is made. Its height is the title bar's, not the model's, since the area below belongs to
    // the child windows.
    m_rectangle = dynamic_cast<WindowRectangle*>(getVisual());
    if (!m_rectangle)
        m_rectangle = new WindowRectangle(WindowRectangle::NORMAL_BORDER);
    m_rectangle->setWidth(getWindowModel()->getWidth());
    m_rectangle->setHeight(m_titleBarHeight);
    if (getVisual() != m_rectangle.get())
        setVisual(m_rectangle.get());
    m_rectangle->updateMeshIfDirty();
}

// Returns the pointer it was given, which is why build may static_cast the result back to
// DragableWindow.
Window* Frame::addPart(Window* parent, Window* part, const char* name, float width, float height)
{
    WindowModelRefPtr model = new WindowModel;
    model->setName(name);
    model->setLabel(u"");
    model->setSize(width, height);
    part->setWindowModel(model.get());
    parent->addChild(part);
    return part;
}

void Frame::build()
{
    const WindowModel* model = getWindowModel();
    if (!model)
        return;
    buildTitleBar();
    if (!m_title) {
        m_title = createTextNode(this, model->getLabel(), nullptr);
        m_title->setTranslationXYZ(5.0f, 0.0f, GuiManager::childZOffset());
    }
    // The parts are made once; later builds keep them.
    if (m_closeBox)
        return;
    const float w = model->getWidth();
    const float h = model->getHeight();
    const float z = GuiManager::childZOffset();

    m_closeBox = new Button(WindowRectangle::NORMAL_BORDER);
    WindowModelRefPtr closeModel = new WindowModel;
    closeModel->setName("CloseBox");
    closeModel->setLabel(u"x");
    closeModel->setSize(18.0f, 18.0f);
    m_closeBox->setWindowModel(closeModel.get());
    m_closeBox->setTranslationXYZ(w - 20.0f, -2.0f, z);
    // The handler is named by a string, so renaming closeButtonHandler means changing it here too.
    m_closeBox->bind(commandevents::EVT_BUTTON, GuiManager::createCallAction(quarn::reflect::Value(this),
                                                                             "closeButtonHandler"));
    addChild(m_closeBox.get());

    // In a 200 by 100 frame the client is 100 - 22 - 18 = 60 high and starts at -21, overlapping
    // the title bar by one unit; it ends at -81, one past the status bar's top at -80.
    m_clientWindow = addPart(this, new Window(WindowRectangle::NORMAL_BORDER), "ClientWindow", w,
                             h - m_titleBarHeight - m_statusBarHeight);
    m_clientWindow->setTranslationXYZ(0.0f, -(m_titleBarHeight - 1.0f), 0.0f);

    // In that frame the status bar is 183 wide and the grip starts at 182, so these two overlap by
    // one unit as well.
    m_statusBar = addPart(this, new Window(WindowRectangle::NORMAL_BORDER), "StatusBar", w - m_statusBarHeight + 1.0f,
                          m_statusBarHeight);
    m_statusBar->setTranslationXYZ(0.0f, -(h - m_statusBarHeight - 2.0f), 0.0f);

    m_resizeGrip = static_cast<DragableWindow*>(addPart(this, new DragableWindow(&DragableWindow::dragFrameGrip),
                                                        "Sizer", m_statusBarHeight, m_statusBarHeight));
    m_resizeGrip->setTranslationXYZ(w - m_statusBarHeight, -(h - m_statusBarHeight - 2.0f), 0.0f);
}

void Frame::setSize(float width, float height)
{
    WindowModel* model = getWindowModel();
    if (!model)
        return;
    model->setWidth(width);
    model->setHeight(height);
    const float w = model->getWidth();
    const float h = model->getHeight();
    if (m_rectangle) {
        m_rectangle->setWidth(w);
        m_rectangle->setHeight(m_titleBarHeight);
        m_rectangle->updateMeshIfDirty();
    }
    m_dirtyFlags |= DIRTY_BOUNDS;
    markAncestorsDirty(DIRTY_BOUNDS);
    // Before the first build there are no parts; the model keeps the size, and build lays them out
    // from it.
    if (!m_closeBox)
        return;
    m_closeBox->setTranslationXYZ(w - 20.0f, -2.0f, GuiManager::childZOffset());
    m_clientWindow->setSize(w, h - m_titleBarHeight - m_statusBarHeight);
    m_resizeGrip->setTranslationXYZ(w - m_statusBarHeight, -(h - m_statusBarHeight - 2.0f), 0.0f);
    m_statusBar->setSize(w - m_statusBarHeight + 1.0f, m_statusBarHeight);
    m_statusBar->setTranslationXYZ(0.0f, -(h - m_statusBarHeight - 2.0f), 0.0f);
}

// Replaces the base version, so a frame needs no drag function.
void Frame::drag(const quarn::math::Vector& point, const quarn::math::Vector& offset)
{
    if (!isEnabled())
        return;
    setTranslationXYZ(point.x + offset.x, point.y + offset.y, point.z + offset.z);
}

void Frame::closeButtonHandler(const CommandEvent&)
{
    if (!m_clientWindow)
        return;
    const std::uint32_t flags = m_clientWindow->getDisabledFlags();
    // Sets the bit only when no disabled flag is set; otherwise clears just this bit and leaves
    // the others as they are.
    m_clientWindow->setDisabledFlags(flags == 0 ? flags | DISABLED_SELF : flags & ~DISABLED_SELF);
    m_clientWindow->updateEnabledState();
}

} // namespace quarn::gui
