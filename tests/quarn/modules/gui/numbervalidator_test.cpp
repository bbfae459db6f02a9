/*
 * Checks how the number validators decide whether a typed text is a float, a signed integer or an
 * unsigned one, and which canonical text reaches the window model. A test calls setText on a field
 * and the attached validator parses the text; on success the field keeps the typed form while the
 * model's label gets the canonical one. A refused text leaves both as they were and is logged. The
 * fixture supplies the default font and the scene the fields live in.
 */
#include <gtest/gtest.h>

#include <locale>
#include <string>

#include "quarn/core/exception.h"
#include "quarn/modules/gui/numbervalidator.h"
#include "quarn/modules/gui/view/statictext.h"
#include "quarn/modules/gui/view/textedit.h"
#include "tests/quarn/modules/gui/guifixture.h"
#include "tests/support/logcapture.h"

namespace quarn::gui {
namespace {

class NumberValidatorTest : public test::PointerTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last, so the default font is set and
        // cleared while the base is in place.
        PointerTest::SetUp();
        GuiManager::setDefaultFont(test::fixtureFont().get());
    }
    void TearDown() override
    {
        GuiManager::setDefaultFont(nullptr);
        PointerTest::TearDown();
    }
    // A fresh field under the kind of validator asked for.
    TextEditRefPtr field(const char* kind)
    {
        TextEditRefPtr edit = new TextEdit;
        scene->addChild(edit.get());
        // The empty label does not last: refused cases end with "0" although no text was accepted
        // before, so setting up the validator already writes the canonical zero.
        edit->setWindowModel(WindowModel::create("edit", u"", 200, 30, 0, 0));
        // A kind other than "float" or "unsigned" falls through to the signed integer validator.
        std::string k = kind;
        if (k == "float")
            edit->setValidator(new FloatValidator(edit.get()));
        else
            edit->setValidator(new IntValidator(edit.get(), k == "unsigned"));
        return edit;
    }
    static std::string label(const TextEdit& edit)
    {
        // Narrows each UTF-16 unit to one char, which is right for ASCII only; canonical numbers
        // are ASCII.
        std::u16string text = edit.getWindowModel()->getLabel();
        return std::string(text.begin(), text.end());
    }
};

struct Case
{
    const char* kind;
    std::u16string text;
    bool accepted;
    const char* label; // what the model holds afterwards, starting from "0"
};

TEST_F(NumberValidatorTest, AcceptedTextsAndTheirCanonicalForm)
{
    const std::u16string hugeDigits(400, u'9');
    const std::u16string tiny = u"0." + std::u16string(60, u'0') + u"1";
    // Canonical floats carry six significant digits, so 1234567 becomes 1.23457e+06, yet an
    // exponent is refused as input. A lone sign or point reads as 0, while an empty text is
    // refused. A value too small for a float, here 1e-61, is accepted as 0, but 400 nines exceed
    // its range and are refused. Integers pass up to their type's limit and fail one beyond it.
    const Case cases[] = {
        {"float", u"12", true, "12"},
        {"float", u"-0.5", true, "-0.5"},
        {"float", u".5", true, "0.5"},
        {"float", u"5.", true, "5"},
        {"float", u"1.50", true, "1.5"},
        {"float", u"1234567", true, "1.23457e+06"},
        {"float", u"-", true, "0"},
        {"float", u".", true, "0"},
        {"float", tiny, true, "0"},
        {"float", u"", false, "0"},
        {"float", u"1.2.3", false, "0"},
        {"float", u"--1", false, "0"},
        {"float", u"+1", false, "0"},
        {"float", u"1e5", false, "0"},
        {"float", u"1,5", false, "0"},
        {"float", u" 1", false, "0"},
        {"float", u"5-", false, "0"},
        {"float", u"\u0661", false, "0"},
        {"float", hugeDigits, false, "0"},
        {"float", u"-" + hugeDigits + u".5", false, "0"},
        {"int", u"-1", true, "-1"},
        {"int", u"007", true, "7"},
        {"int", u"-", true, "0"},
        {"int", u"2147483647", true, "2147483647"},
        {"int", u"-2147483648", true, "-2147483648"},
        {"int", u"2147483648", false, "0"},
        {"int", u"-2147483649", false, "0"},
        {"int", u"1-", false, "0"},
        {"int", u"1.5", false, "0"},
        {"int", u"", false, "0"},
        {"unsigned", u"4294967295", true, "4294967295"},
        {"unsigned", u"4294967296", false, "0"},
        {"unsigned", u"-1", false, "0"},
        {"unsigned", u"-", false, "0"},
        {"unsigned", u"0042", true, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + std::string(c.text.begin(), c.text.end()) + "\"");
        // Each case gets a new field, so a refused text shows "0" and not the value of the case
        // before.
        TextEditRefPtr edit = field(c.kind);
        EXPECT_EQ(edit->setText(c.text), c.accepted);
        EXPECT_EQ(label(*edit), c.label);
        EXPECT_EQ(edit->getValidator()->isValid(), c.accepted);
    }
}

TEST_F(NumberValidatorTest, ARefusedTextKeepsThePreviousCanonicalValueAndIsLogged)
{
    quarn::test::LogCapture log;
    TextEditRefPtr edit = field("float");
    ASSERT_TRUE(edit->setText(u"1.50"));
    EXPECT_EQ(edit->getGuiText()->getText(), u"1.50") << "the field shows what was typed";
    EXPECT_EQ(label(*edit), "1.5");
    EXPECT_FALSE(edit->setText(u""));
    EXPECT_EQ(edit->getGuiText()->getText(), u"1.50");
    EXPECT_EQ(label(*edit), "1.5");
    // The message ends with the refused text, so an empty one leaves just the space and the
    // newline.
    EXPECT_TRUE(log.contains("Invalid float string: \n"));

    TextEditRefPtr unsignedEdit = field("unsigned");
    EXPECT_FALSE(unsignedEdit->setText(u"-1"));
    EXPECT_TRUE(log.contains("Invalid unsigned int string: -1\n"));
    TextEditRefPtr signedEdit = field("int");
    ASSERT_TRUE(signedEdit->setText(u"12"));
    EXPECT_FALSE(signedEdit->setText(u"1-"));
    EXPECT_EQ(label(*signedEdit), "12");
    EXPECT_TRUE(log.contains("Invalid int string: 1-\n"));
}

// A locale that writes a decimal comma and groups thousands must change
// neither what is read nor what is written back.
TEST_F(NumberValidatorTest, NumbersIgnoreTheProcessLocale)
{
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    struct WideComma : std::numpunct<wchar_t>
    {
        wchar_t do_decimal_point() const override { return L','; }
        wchar_t do_thousands_sep() const override { return L'.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    // The locale takes ownership of the facets, so nothing deletes them here. A stream using it
    // would write 12345.5 as 12.345,5. Both the char and the wchar_t facet are replaced, so
    // neither kind of stream would keep the classic form.
    std::locale german(std::locale(std::locale::classic(), new Comma), new WideComma);
    std::locale previous = std::locale::global(german);
    // Fields are created after the switch because a standard stream takes the global locale when
    // it is constructed.
    TextEditRefPtr floatEdit = field("float");
    bool floatAccepted = floatEdit->setText(u"2.5");
    std::string floatLabel = label(*floatEdit);
    bool bigAccepted = floatEdit->setText(u"12345.5");
    std::string bigLabel = label(*floatEdit);
    TextEditRefPtr intEdit = field("int");
    bool intAccepted = intEdit->setText(u"1234567");
    std::string intLabel = label(*intEdit);
    // The global locale is shared by the whole process, so it is put back before the checks, which
    // use the stored results.
    std::locale::global(previous);

    EXPECT_TRUE(floatAccepted);
    EXPECT_EQ(floatLabel, "2.5");
    EXPECT_TRUE(bigAccepted);
    EXPECT_EQ(bigLabel, "12345.5");
    EXPECT_TRUE(intAccepted);
    EXPECT_EQ(intLabel, "1234567");
}

TEST_F(NumberValidatorTest, AValidatorOverAnotherWindowThrows)
{
    StaticTextRefPtr label = new StaticText;
    // Construction accepts a window that is not a TextEdit; the mismatch surfaces when
    // readFromWindow is called.
    FloatValidatorRefPtr floats = new FloatValidator(label.get());
    try {
        floats->readFromWindow();
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("FloatValidator can only be used on TextEdit GUI elements"),
                  std::string::npos);
    }
    IntValidatorRefPtr ints = new IntValidator(label.get(), true);
    EXPECT_THROW(ints->readFromWindow(), quarn::core::Exception);
}

} // namespace
} // namespace quarn::gui
