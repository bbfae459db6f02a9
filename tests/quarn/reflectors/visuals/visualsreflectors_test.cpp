/*
 * Checks the reflection data of the visual, node and effect classes, and the string conversion
 * behind the text property. The first test compares names, bases and members through
 * expectRegistered. The second writes UTF-8 strings through the reflected property, reads UTF-16
 * from the object itself, and converts back where the input was well formed.
 */
#include "quarn/reflectors/visuals/visualsreflectors.h"

#include <gtest/gtest.h>

#include <string>

#include "quarn/graphics/display.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/value.h"
#include "quarn/visuals/text.h"
#include "tests/support/reflectedtypes.h"

namespace {

using quarn::reflect::Value;

// Scripts, files and tools find every visual and node of these modules by
// the names, members and constructors they expect.
TEST(VisualsReflectorsTest, EveryClassIsRegisteredByName)
{
    using quarn::test::expectRegistered;
    // The alignment constants are expected in the same list as the properties; the enum type
    // itself is looked up separately at the end of the test.
    expectRegistered({"quarn::visuals::Text",
                      {"quarn::objects::Visual"},
                      {},
                      {"text", "font", "color", "alignment", "spacing", "CENTER", "LEFT", "RIGHT"},
                      1});
    expectRegistered({"quarn::visuals::StatGraph", {"quarn::objects::Visual"}, {}, {"width", "height"}, 1});
    expectRegistered({"quarn::visuals::SkyBox", {"quarn::objects::Box"}, {"loadTextures"}, {}, 2});
    expectRegistered({"quarn::visuals::Quad", {"quarn::objects::Visual"}, {}, {"vertices", "textureCoordinates"}, 2});
    expectRegistered(
        {"quarn::visuals::ImmediateModeVisual", {"quarn::objects::Visual"}, {"begin", "addVertex", "commit"}, {}, 1});
    expectRegistered({"quarn::visuals::Torus", {"quarn::objects::Visual"}, {}, {}, 1});
    expectRegistered({"quarn::objects::Arrow", {"quarn::objects::Visual"}, {}, {}, 1});
    expectRegistered({"quarn::objects::BorderBox", {"quarn::objects::Visual"}, {"setDimensions"}, {}, 2});
    expectRegistered({"quarn::objects::ViewGrid", {"quarn::objects::Grid"}, {}, {"stepSize"}, 1});
    expectRegistered({"quarn::scene::Infinitude", {"quarn::objects::Node"}, {}, {"camera"}, 2});
    expectRegistered({"quarn::scene::SpriteNode", {"quarn::objects::Node"}, {"loadImage"}, {}, 2});
    expectRegistered({"quarn::fx::Supershape",
                      {"quarn::objects::Grid"},
                      {},
                      {"config", "CFG_CUBE", "CFG_SPHERE", "CFG_CONE", "CFG_CYLINDER", "CFG_DIAMOND"},
                      1});
    expectRegistered({"quarn::fx::Teapot", {"quarn::objects::Visual"}, {}, {}, 1});
    expectRegistered({"quarn::fx::MetaBall", {"quarn::objects::Node"}, {}, {}, 1});
    // Registered with no bases, methods or properties to expect, so the name is the main thing
    // this entry pins down.
    expectRegistered({"quarn::fx::IsoSurface", {}, {}, {}, 0});
    quarn::test::namedType("quarn::visuals::Text::Alignment");
}

// Scripts hand texts over as UTF-8; the text visual keeps UTF-16.
TEST(VisualsReflectorsTest, TextsConvertBetweenUtf8AndUtf16)
{
    quarn::core::RefPtr<quarn::visuals::Text> text(new quarn::visuals::Text);
    // Asks Text itself for the property, so one inherited from Visual would not do.
    quarn::reflect::Property* property = quarn::test::namedType("quarn::visuals::Text")->findOwnProperty("text");
    ASSERT_NE(property, nullptr);
    struct Case
    {
        std::string utf8;
        std::u16string utf16;
    };
    // Two, three and four byte sequences each become one character, and the last of these,
    // U+1F600, takes two UTF-16 units. Malformed input is replaced rather than refused: the lone
    // ff byte gives one U+FFFD, while the unfinished sequence e2 82 gives two, one for each byte.
    const Case cases[] = {{"plain", u"plain"},
                          {"caf\xc3\xa9", u"caf\u00e9"},
                          {"\xe2\x82\xac", u"\u20ac"},
                          {"\xf0\x9f\x98\x80", u"\U0001F600"},
                          {"bad\xff", u"bad\ufffd"},
                          {"cut\xe2\x82", u"cut\ufffd\ufffd"}};
    for (const Case& c : cases) {
        property->setValue(Value(text.get()), Value(c.utf8));
        EXPECT_EQ(text->getText(), c.utf16) << c.utf8;
        if (c.utf8.find('\xff') == std::string::npos && c.utf8.find("cut") == std::string::npos) {
            EXPECT_EQ(Value(c.utf16).getValue<std::string>(), c.utf8);
        }
    }
}

} // namespace
