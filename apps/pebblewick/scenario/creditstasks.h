#pragma once

#include <string>

#include "apps/pebblewick/scenario/basetask.h"
#include "apps/pebblewick/scenario/recordedcalls.h"
#include "quarn/logic/nodecontroller.h"

namespace quarn::graphics {
class Font;
}

namespace quarn::pebblewick {

class Credits;

// Scrolls a credits entry up the screen at a speed in pixels per second.
class CreditsMoveController : public quarn::logic::NodeController
{
public:
    explicit CreditsMoveController(float speed) : m_speed(speed) {}

    void evaluate(double time, double step) override;
    quarn::core::Controller* clone() const override { return new CreditsMoveController(*this); }
    float getSpeed() const { return m_speed; }

private:
    float m_speed;
};

// A line of credits text that enters at the bottom of the screen.
//
// Records its runs until the credits stage lands.
class CreateCreditsTextTask : public Task<Credits*>, public RecordedCalls
{
public:
    CreateCreditsTextTask(Credits* credits, const std::string& text, float x, quarn::graphics::Font* font,
                          int alignment)
        : Task<Credits*>(credits), m_text(text), m_x(x), m_font(font), m_alignment(alignment)
    {
    }

    void run() override;

private:
    std::string m_text;
    float m_x;
    quarn::graphics::Font* m_font;
    int m_alignment;
};

// A credits picture that enters at the bottom of the screen.
//
// Records its runs until the credits stage lands.
class CreateCreditsImageTask : public Task<Credits*>, public RecordedCalls
{
public:
    CreateCreditsImageTask(Credits* credits, const std::string& key, float width, float height, float x)
        : Task<Credits*>(credits), m_key(key), m_width(width), m_height(height), m_x(x)
    {
    }

    void run() override;

private:
    std::string m_key;
    float m_width;
    float m_height;
    float m_x;
};

} // namespace quarn::pebblewick
