#include "quarn/framework/fpsstatlistener.h"

namespace quarn::framework {

bool FPSStatListener::filter(float input, float& output)
{
    if (m_text) {
        if (input >= 30.0f) {
            m_text->setColor({1.0f, 1.0f, 1.0f, 1.0f});
        } else if (input >= 15.0f) {
            const float t = (input - 15.0f) / 15.0f;
            m_text->setColor({1.0f, t, t, 1.0f});
        } else {
            m_text->setColor({1.0f, 0.0f, 0.0f, 1.0f});
        }
    }
    output = input;
    return true;
}

} // namespace quarn::framework
