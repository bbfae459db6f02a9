/*
 * Checks the table that maps key names to codes and back, and the binding that turns key presses
 * into text. The text tests take the full path: the keyboard collects presses, a frame passes them
 * to the binding, and the binding calls the listener.
 */
#include <gtest/gtest.h>

#include "quarn/input/keytable.h"
#include "quarn/input/textinputbinding.h"
#include "tests/quarn/input/inputfixture.h"

namespace quarn::input::test {
namespace {

TEST(KeyTableTest, NamesAndCodesBothWays)
{
    EXPECT_EQ(keyTable().size(), 135u);
    struct Case
    {
        const char* name;
        int code;
    };
    const Case cases[] = {{"space", 32}, {"number0", 48}, {"a", 97}, {"z", 122}, {"kp0", 256},
                          {"f15", 296},  {"undo", 322},   {"euro", 321}};
    for (const Case& entry : cases) {
        EXPECT_EQ(keyCodeFromName(entry.name), entry.code) << entry.name;
        EXPECT_STREQ(keyName(entry.code), entry.name);
        EXPECT_EQ(keyCodeFromIdentifier(quarn::core::Identifier(entry.name)), entry.code) << entry.name;
    }
    // Names must match exactly: another case, a mere beginning, an empty name and an unlisted one
    // all give 0.
    for (const char* name : {"Space", "spa", "", "number10"})
        EXPECT_EQ(keyCodeFromName(name), 0) << name;
    // A code without a name gives null, and so does one that is too large or negative.
    EXPECT_EQ(keyName(200), nullptr);
    EXPECT_EQ(keyName(500), nullptr);
    EXPECT_EQ(keyName(-1), nullptr);
    EXPECT_FALSE(keyIdentifiers()[200].isValid());
}

struct TypedText : TextInputListener
{
    std::vector<int> characters;
    void onCharacter(int ch) override
    {
        characters.push_back(ch);
        // The base class keeps the text that text() returns, so it must see the character too.
        TextInputListener::onCharacter(ch);
    }
};

class TextInputTest : public InputFixture
{
protected:
    void SetUp() override
    {
        // The base goes first, as it makes the manager and keyboard used below.
        InputFixture::SetUp();
        binding = new TextInputBinding;
        binding->setDevice(keyboard);
        binding->setListener(&typed);
        manager->addInputBinding(binding.get());
    }
    // Presses and releases the key over two frames, with the modifier held.
    void type(int code, int modifier = 0)
    {
        if (modifier)
            keyboard->keyDown(modifier);
        keyboard->keyDown(code);
        // The press gets a frame of its own before the release.
        frame();
        keyboard->keyUp(code);
        if (modifier)
            keyboard->keyUp(modifier);
        frame();
    }

    quarn::core::RefPtr<TextInputBinding> binding;
    TypedText typed;
};

TEST_F(TextInputTest, GermanLayoutWithShiftAndAltGr)
{
    type('a');
    type('a', 304);
    type('3', 303);
    type('q', 307);
    type('e', 307); // nothing on AltGr+e
    type(39);
    type(273);
    // Seven calls give six characters. Shift+3 yields 167, which is -89 as a signed char, and key
    // 273 passes through as its own code.
    EXPECT_EQ(typed.characters, (std::vector<int>{'a', 'A', static_cast<signed char>(167), '@', 228, 273}));
}

TEST_F(TextInputTest, AHeldKeyTypesOnceAndBackspaceStopsAtEmpty)
{
    keyboard->keyDown('x');
    frame();
    frame();
    frame();
    EXPECT_EQ(typed.characters, std::vector<int>{'x'});
    EXPECT_EQ(typed.text(), "x");
    keyboard->keyUp('x');
    frame();
    type(8);
    // The second backspace meets an empty text.
    type(8);
    EXPECT_EQ(typed.text(), "");
}

} // namespace
} // namespace quarn::input::test
