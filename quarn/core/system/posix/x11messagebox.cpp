/*
 * Shows a blocking question box drawn with plain Xlib on a connection of its own. ask opens the
 * display, builds an OpenBox that lays out text and buttons once and sizes the window to fit, runs
 * its event loop until an answer arrives, and closes everything again. Drawing and mouse hits both
 * take button positions from buttonRect, so they cannot disagree. Button order carries the
 * meaning: index 0 is the affirmative answer, the last index is what Escape or closing the window
 * gives.
 */
#include "quarn/core/system/posix/x11messagebox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace quarn::posix {

namespace {

constexpr int MARGIN = 16;
constexpr int BUTTON_WIDTH = 88;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 12;
constexpr int MIN_WIDTH = 260;
constexpr int MAX_TEXT_WIDTH = 560;

// Errors of the box's own requests (a window manager that refuses focus)
// must not end the program through Xlib's default handler.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

// Installs ignoreXError for its lifetime and then restores the previous handler. Xlib keeps one
// handler for the whole process, so the swap is not limited to the box's connection.
class ErrorHandlerScope
{
public:
    ErrorHandlerScope() : m_previous(XSetErrorHandler(&ignoreXError)) {}
    ~ErrorHandlerScope() { XSetErrorHandler(m_previous); }
    ErrorHandlerScope(const ErrorHandlerScope&) = delete;
    ErrorHandlerScope& operator=(const ErrorHandlerScope&) = delete;

private:
    XErrorHandler m_previous;
};

int textWidth(XFontStruct* font, const std::string& text)
{
    return XTextWidth(font, text.data(), static_cast<int>(text.size()));
}

// The text's lines, long ones broken between words to fit the width.
std::vector<std::string> wrapText(XFontStruct* font, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string line;
        std::string word;
        while (words >> word) {
            const std::string longer = line.empty() ? word : line + " " + word;
            // A break is made only when the line already holds a word, so a single word wider than
            // 560 pixels stays whole and widens the box. Runs of blanks shrink to one space.
            if (!line.empty() && textWidth(font, longer) > MAX_TEXT_WIDTH) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
        }
        // Pushed even when empty, so blank lines in the text keep their height.
        lines.push_back(line);
    }
    return lines;
}

// The open box: its connection, window and drawing state.
class OpenBox
{
public:
    OpenBox(Display* display, const std::string& title, const std::string& text, std::vector<std::string> labels)
        : m_display(display), m_labels(std::move(labels))
    {
        const int screen = DefaultScreen(display);
        m_font = XLoadQueryFont(display, "fixed");
        m_fontLoaded = m_font != nullptr;
        // Without the fixed font, the default GC's font is described instead. The fid is then the
        // GC's ID and not a font's, which is why m_fontLoaded guards XSetFont and decides how the
        // structure is freed.
        if (!m_font)
            m_font = XQueryFont(display, XGContextFromGC(DefaultGC(display, screen)));
        m_lines = wrapText(m_font, text);
        m_lineHeight = m_font->ascent + m_font->descent + 2;
        int width = MIN_WIDTH;
        for (const std::string& line : m_lines)
            width = std::max(width, textWidth(m_font, line) + 2 * MARGIN);
        const int count = static_cast<int>(m_labels.size());
        // Two buttons need 2 * 88 + 12 + 32 = 220, so MIN_WIDTH still decides for short texts.
        width = std::max(width, count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP + 2 * MARGIN);
        m_width = width;
        // Margins lie above the text, between text and buttons, and below: two lines of 15 pixels
        // give 16 + 30 + 16 + 26 + 16 = 104.
        m_height = MARGIN + static_cast<int>(m_lines.size()) * m_lineHeight + MARGIN + BUTTON_HEIGHT + MARGIN;

        const int x = std::max(0, (DisplayWidth(display, screen) - m_width) / 2);
        const int y = std::max(0, (DisplayHeight(display, screen) - m_height) / 2);
        m_window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(m_width),
                                       unsigned(m_height), 1, BlackPixel(display, screen),
                                       WhitePixel(display, screen));
        nameWindow(title);
        // A fixed size: the layout does not follow a resize.
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PPosition | PMinSize | PMaxSize;
        hints->x = x;
        hints->y = y;
        hints->min_width = hints->max_width = m_width;
        hints->min_height = hints->max_height = m_height;
        XSetWMNormalHints(display, m_window, hints);
        XFree(hints);
        // Asks the window manager to send a message on close; otherwise it could cut the
        // connection, which Xlib treats as fatal.
        m_deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, m_window, &m_deleteWindow, 1);
        // StructureNotifyMask delivers the MapNotify on which run takes the focus; selecting
        // before the window is mapped keeps that first event from being missed.
        XSelectInput(display, m_window,
                     ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
        m_gc = XCreateGC(display, m_window, 0, nullptr);
        XSetForeground(display, m_gc, BlackPixel(display, screen));
        if (m_fontLoaded)
            XSetFont(display, m_gc, m_font->fid);
        XMapRaised(display, m_window);
    }

    ~OpenBox()
    {
        XFreeGC(m_display, m_gc);
        XDestroyWindow(m_display, m_window);
        // The server's default font is only described, not loaded, by us.
        if (m_fontLoaded)
            XFreeFont(m_display, m_font);
        else
            XFreeFontInfo(nullptr, m_font, 1);
        // Waits until the server has handled every request, so late errors still meet
        // ignoreXError, which ask removes after this destructor.
        XSync(m_display, False);
    }

    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

    // Events until a button answers: the index of the button.
    int run()
    {
        // With a single button last is 0, so Escape and closing the window also give index 0.
        const int last = static_cast<int>(m_labels.size()) - 1;
        int pressed = -1;
        for (;;) {
            XEvent event;
            XNextEvent(m_display, &event);
            switch (event.type) {
            case Expose:
                // Exposures come in a series; count 0 marks the last, so the whole box is redrawn
                // once.
                if (event.xexpose.count == 0)
                    draw();
                break;
            case MapNotify:
                // Without a window manager nobody else gives the box the keys.
                XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
                break;
            case KeyPress: {
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Return || key == XK_KP_Enter)
                    return 0;
                if (key == XK_Escape)
                    return last;
                break;
            }
            case ButtonPress:
                if (event.xbutton.button == Button1)
                    pressed = buttonAt(event.xbutton.x, event.xbutton.y);
                break;
            case ButtonRelease:
                // A click counts only when press and release hit the same button; letting go
                // elsewhere cancels it.
                if (event.xbutton.button == Button1 && pressed >= 0 &&
                    buttonAt(event.xbutton.x, event.xbutton.y) == pressed)
                    return pressed;
                pressed = -1;
                break;
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == m_deleteWindow)
                    return last;
                break;
            default:
                break;
            }
        }
    }

private:
    void nameWindow(const std::string& title)
    {
        XStoreName(m_display, m_window, title.c_str());
        // XStoreName writes the old name property without marking it as UTF-8; _NET_WM_NAME
        // carries the same bytes with that type, for window managers that read it.
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
        XChangeProperty(m_display, m_window, netName, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    }

    int buttonAt(int x, int y) const
    {
        const int count = static_cast<int>(m_labels.size());
        for (int i = 0; i < count; ++i)
            if (X11MessageBox::buttonRect(m_width, m_height, count, i).contains(x, y))
                return i;
        return -1;
    }

    void draw()
    {
        XClearWindow(m_display, m_window);
        int baseline = MARGIN + m_font->ascent;
        for (const std::string& line : m_lines) {
            XDrawString(m_display, m_window, m_gc, MARGIN, baseline, line.data(), static_cast<int>(line.size()));
            baseline += m_lineHeight;
        }
        const int count = static_cast<int>(m_labels.size());
        for (int i = 0; i < count; ++i) {
            const X11MessageBox::Rect r = X11MessageBox::buttonRect(m_width, m_height, count, i);
            // XDrawRectangle covers one pixel more than the given size, so 87 draws 88. The inner
            // frame, 83 from offset 2, ends 2 pixels inside the outer one.
            XDrawRectangle(m_display, m_window, m_gc, r.x, r.y, unsigned(r.width - 1), unsigned(r.height - 1));
            // The first button is the one Return takes.
            if (i == 0)
                XDrawRectangle(m_display, m_window, m_gc, r.x + 2, r.y + 2, unsigned(r.width - 5),
                               unsigned(r.height - 5));
            const std::string& label = m_labels[std::size_t(i)];
            const int textX = r.x + (r.width - textWidth(m_font, label)) / 2;
            // The y coordinate is the text's baseline: with ascent 11 and descent 2 it is (26 + 11
            // - 2) / 2 = 17 below the button's top, leaving 6 pixels above the text and 7 below.
            const int textY = r.y + (r.height + m_font->ascent - m_font->descent) / 2;
            XDrawString(m_display, m_window, m_gc, textX, textY, label.data(), static_cast<int>(label.size()));
        }
        XFlush(m_display);
    }

    Display* m_display;
    std::vector<std::string> m_labels;
    std::vector<std::string> m_lines;
    XFontStruct* m_font = nullptr;
    bool m_fontLoaded = false;
    Window m_window = 0;
    GC m_gc = nullptr;
    Atom m_deleteWindow = 0;
    int m_lineHeight = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

X11MessageBox::X11MessageBox(std::string title, std::string text, Buttons buttons)
    : m_title(std::move(title)), m_text(std::move(text)), m_buttons(buttons)
{
}

std::vector<std::string> X11MessageBox::buttonLabels() const
{
    switch (m_buttons) {
    case BUTTONS_OK_CANCEL:
        return {"OK", "Cancel"};
    case BUTTONS_YES_NO:
        return {"Yes", "No"};
    default:
        return {"OK"};
    }
}

X11MessageBox::Rect X11MessageBox::buttonRect(int boxWidth, int boxHeight, int buttonCount, int index)
{
    const int total = buttonCount * BUTTON_WIDTH + (buttonCount - 1) * BUTTON_GAP;
    Rect rect;
    // For two buttons in a 260 pixel box total is 188: the first starts at (260 - 188) / 2 = 36,
    // the second 100 further at 136.
    rect.x = (boxWidth - total) / 2 + index * (BUTTON_WIDTH + BUTTON_GAP);
    rect.y = boxHeight - MARGIN - BUTTON_HEIGHT;
    rect.width = BUTTON_WIDTH;
    rect.height = BUTTON_HEIGHT;
    return rect;
}

std::optional<bool> X11MessageBox::ask(const char* displayName) const
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return std::nullopt;
    int answer = 0;
    {
        // The inner block ends the box while the connection is still open, and errors, declared
        // first, outlives the box.
        ErrorHandlerScope errors;
        OpenBox box(display, m_title, m_text, buttonLabels());
        answer = box.run();
    }
    XCloseDisplay(display);
    return answer == 0;
}

} // namespace quarn::posix
