/*
 * Turns the keys that went down this frame into characters: update compares the keyboard's present
 * and previous states, picks a character by the modifier held and hands it to the listener, which
 * edits its text.
 */
#include "quarn/input/textinputbinding.h"

#include "quarn/input/keytable.h"

namespace quarn::input {

namespace {

int plainCharacter(int code)
{
    switch (code) {
    case 39: return 228;
    case 45: return 223;
    case 47: return '-';
    case 59: return 246;
    case 91: return 252;
    case 92: return '<';
    default: return code;
    }
}

// Latin-1 above 127 comes out of the layout tables as signed bytes.
int asSignedByte(int ch)
{
    // 228 becomes -28; onCharacter masks with 0xFF, so both forms store the same byte.
    return static_cast<signed char>(static_cast<unsigned char>(ch));
}

} // namespace

void TextInputListener::onCharacter(int ch)
{
    if (ch == 8) {
        if (!m_text.empty())
            m_text.pop_back();
        return;
    }
    m_text.push_back(static_cast<char>(ch & 0xFF));
}

void TextInputBinding::update(double, double)
{
    auto* keyboard = dynamic_cast<Keyboard*>(m_device.get());
    if (!keyboard)
        return;
    const KeyboardState& keys = keyboard->keyboardState();
    auto down = [&](int code) { return keys.keyPressed(code); };
    for (int code = 8; code <= 296; ++code) {
        // Holding a key yields one character, as only the change to down counts; a code past the
        // end of m_previousKeys is taken as up before.
        const bool wentDown = keys.keyPressed(code) &&
                              !(static_cast<std::size_t>(code) < keys.m_previousKeys.size() && keys.m_previousKeys[code]);
        if (!wentDown)
            continue;
        int ch;
        // Shift wins if AltGr is held too. In both branches 0 means no character and the key is
        // skipped.
        if (down(304) || down(303)) {
            ch = shiftedCharacter(code);
            if (!ch)
                continue;
            ch = asSignedByte(ch);
        } else if (down(307)) {
            ch = altGrCharacter(code);
            if (!ch)
                continue;
            ch = asSignedByte(ch);
        } else {
            ch = plainCharacter(code);
        }
        if (m_listener)
            m_listener->onCharacter(ch);
    }
}

} // namespace quarn::input
