#pragma once

#include <string>

#include "apps/pebblewick/scenario/basetask.h"
#include "apps/pebblewick/scenario/creditsstage.h"
#include "quarn/logic/nodecontroller.h"

namespace quarn::graphics {
class Font;
}

namespace quarn::pebblewick {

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

// A line of credits text: made one screen height below the centre of the
// screen when due, then scrolling up for good.
class CreateCreditsTextTask : public Task<CreditsStage*>
{
public:
    CreateCreditsTextTask(CreditsStage* credits, const std::string& text, float x, quarn::graphics::Font* font,
                          int alignment)
        : Task<CreditsStage*>(credits), m_text(text), m_x(x), m_font(font), m_alignment(alignment)
    {
    }

    void run() override;

    const std::string& getText() const { return m_text; }
    float getX() const { return m_x; }
    quarn::graphics::Font* getFont() const { return m_font; }
    int getAlignment() const { return m_alignment; }

private:
    std::string m_text;
    float m_x;
    // Null: the GUI's default font.
    quarn::graphics::Font* m_font;
    int m_alignment;
};

// A credits picture: a window with the texture of its key, made one screen
// height below the centre of the screen when due, then scrolling up.
class CreateCreditsImageTask : public Task<CreditsStage*>
{
public:
    CreateCreditsImageTask(CreditsStage* credits, const std::string& key, float width, float height, float x)
        : Task<CreditsStage*>(credits), m_key(key), m_width(width), m_height(height), m_x(x)
    {
    }

    void run() override;

    const std::string& getKey() const { return m_key; }
    float getWidth() const { return m_width; }
    float getHeight() const { return m_height; }
    float getX() const { return m_x; }

private:
    std::string m_key;
    float m_width;
    float m_height;
    float m_x;
};

} // namespace quarn::pebblewick
