/*
 * Exercises a registry of stacked settings layers: reads search from the top layer down, writes go
 * to the top one, and handlers are told when the value seen through the whole stack changes. Each
 * test builds its own registry, so nothing carries over between tests. Layers are pushed before
 * values are written, because a registry without layers drops writes and reads as empty. The tests
 * about handlers compare the recorded key and value pairs with the expected calls, in order.
 */
#include "apps/pebblewick/settings/settingsregistry.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "quarn/core/exception.h"

namespace {

using quarn::pebblewick::settings::SettingsContainer;
using quarn::pebblewick::settings::SettingsHandler;
using quarn::pebblewick::settings::SettingsRegistry;

// Keeps the calls in the order they came, so one comparison checks their number, their order and
// the values passed.
struct RecordingHandler : SettingsHandler
{
    void settingChanged(const std::string& key, const std::string& value) override
    {
        heard.emplace_back(key, value);
    }
    std::vector<std::pair<std::string, std::string>> heard;
};

using Heard = std::vector<std::pair<std::string, std::string>>;

TEST(SettingsRegistryTest, ReadsFromTheTopmostLayerThatHasTheKeyAndWritesToTheTop)
{
    SettingsRegistry registry;
    EXPECT_EQ(registry.getValue("test.intValue"), "");
    registry.setValue("test.intValue", "1"); // no layer: ignored
    EXPECT_FALSE(registry.hasValue("test.intValue"));

    SettingsContainer& bottom = registry.pushLayer("test");
    registry.setIntValue("test.intValue", 42);
    registry.setValue("test.only", "below");
    SettingsContainer& top = registry.pushLayer("test2");
    registry.setIntValue("test.intValue", 23);

    EXPECT_EQ(registry.getValue("test.intValue"), "23");
    EXPECT_EQ(registry.getValue("test.only"), "below");
    // A layer looks only at its own keys; falling through to lower layers is done by the registry.
    EXPECT_EQ(top.getValue("test.only"), "");
    EXPECT_EQ(bottom.getValue("test.intValue"), "42");
    registry.popLayer();
    // Writing 23 on top only hid the 42 below, so popping brings it back without a restore step.
    EXPECT_EQ(registry.getValue("test.intValue"), "42");
    registry.popLayer();
    EXPECT_EQ(registry.getValue("test.intValue"), "");
}

TEST(SettingsRegistryTest, LayerReferencesStayValidWhileManyMoreArePushed)
{
    SettingsRegistry registry;
    SettingsContainer& first = registry.pushLayer("defaults");
    first.setValue("game.name", "episode1");
    // With 65 layers, storage that moved its elements while growing would leave the reference to
    // the first one dangling.
    for (int i = 0; i < 64; ++i)
        registry.pushLayer("layer" + std::to_string(i));
    first.setValue("game.language", "en");
    EXPECT_EQ(first.getName(), "defaults");
    EXPECT_EQ(registry.getValue("game.language"), "en");
    // Compares addresses, so a lookup that handed out a copy of the layer would fail.
    EXPECT_EQ(registry.findLayer("defaults"), &first);
}

TEST(SettingsRegistryTest, TypedReadsOfMissingAndMalformedValues)
{
    SettingsRegistry registry;
    registry.pushLayer("test");
    // A missing key reads as the zero value of each type, with no exception.
    EXPECT_FALSE(registry.getBoolValue("a"));
    EXPECT_EQ(registry.getIntValue("a"), 0);
    EXPECT_EQ(registry.getFloatValue("a"), 0.0f);
    registry.setValue("n", "12abc");
    // Numeric reads take the leading number and ignore what follows it.
    EXPECT_EQ(registry.getIntValue("n"), 12);
    registry.setValue("f", "0.25x");
    EXPECT_FLOAT_EQ(registry.getFloatValue("f"), 0.25f);
    // The match is case-sensitive and exact: "True" and "on" read as false.
    const std::pair<const char*, bool> words[] = {{"1", true},     {"true", true}, {"yes", true},
                                                  {"True", false}, {"on", false},  {"0", false}};
    for (const auto& [word, expected] : words) {
        registry.setValue("b", word);
        EXPECT_EQ(registry.getBoolValue("b"), expected) << word;
    }
}

TEST(SettingsRegistryTest, HandlersHearChangesOfTheEffectiveValueOnly)
{
    SettingsRegistry registry;
    RecordingHandler handler;
    registry.addListener(&handler);
    registry.pushLayer("test");
    registry.setIntValue("test.intValue", 42);
    registry.pushLayer("test2");
    registry.setIntValue("test.intValue", 23);
    // Pushing a layer calls no handler by itself. The second write is heard although it creates a
    // new key in the upper layer, because the effective value goes from 42 to 23.
    EXPECT_EQ(handler.heard, (Heard{{"test.intValue", "42"}, {"test.intValue", "23"}}));

    handler.heard.clear();
    registry.setIntValue("test.intValue", 23); // same value in the same layer
    registry.pushLayer("test3");
    registry.setIntValue("test.intValue", 23); // equal to the effective value below
    EXPECT_TRUE(handler.heard.empty());
    // The silent write was still stored: being equal to the value below suppresses the call, not
    // the entry in the top layer.
    EXPECT_TRUE(registry.findLayer("test3")->hasValue("test.intValue"));
}

TEST(SettingsRegistryTest, HandlerReadingTheRegistryDuringTheCallSeesTheOldValue)
{
    SettingsRegistry registry;
    struct Reader : SettingsHandler
    {
        SettingsRegistry* registry = nullptr;
        std::string seen;
        void settingChanged(const std::string& key, const std::string&) override { seen = registry->getValue(key); }
    } reader;
    reader.registry = &registry;
    registry.addListener(&reader);
    registry.pushLayer("test");
    registry.setValue("k", "old");
    registry.setValue("k", "new");
    // The handler is called before the new value is stored. The first write would have left an
    // empty string here, the second leaves "old". A handler that needs the new value has to take
    // it from its argument.
    EXPECT_EQ(reader.seen, "old");
}

TEST(SettingsRegistryTest, PoppingTellsTheValuesFallingBack)
{
    SettingsRegistry registry;
    RecordingHandler handler;
    registry.pushLayer("defaults").setValue("a", "1");
    registry.pushLayer("level");
    registry.setValue("a", "2");
    registry.setValue("b", "x");
    registry.setValue("c", "1");
    // Going through findLayer writes beneath the top layer. Both layers now hold "1" for c, so
    // popping the upper one does not change what is read.
    registry.findLayer("defaults")->setValue("c", "1");
    // Registered only after the setup, so the recorded calls come from the pop alone.
    registry.addListener(&handler);
    registry.popLayer("level");
    // The value passed is the one that becomes visible: a falls from 2 to 1, b has nothing below
    // and becomes empty, and c stays 1 and is not reported.
    EXPECT_EQ(handler.heard, (Heard{{"a", "1"}, {"b", ""}}));
}

TEST(SettingsRegistryTest, PoppingAnEmptyRegistryOrAnotherThanTheTopLayerThrows)
{
    SettingsRegistry registry;
    try {
        registry.popLayer();
        // Reached only if the pop did not throw, which the catch block alone would not notice.
        ADD_FAILURE() << "an empty registry was popped";
    } catch (const quarn::core::Exception& error) {
        // Throw sites name their source file without its extension.
        const std::string what = error.what();
        EXPECT_NE(what.find("settingsregistry, line"), std::string::npos) << what;
        EXPECT_EQ(what.find(".cpp"), std::string::npos) << what;
    }
    SettingsContainer& bottom = registry.pushLayer("defaults");
    SettingsContainer& top = registry.pushLayer("options");
    EXPECT_THROW(registry.popLayer(bottom), quarn::core::Exception);
    EXPECT_THROW(registry.popLayer("defaults"), quarn::core::Exception);
    SettingsRegistry other;
    // The layer belongs to the first registry, so the second one must refuse it.
    EXPECT_THROW(other.popLayer(top), quarn::core::Exception);
    // A refused pop must leave the stack as it was.
    EXPECT_EQ(registry.getLayerCount(), 2u);
    registry.popLayer(top);
    registry.popLayer("defaults");
    EXPECT_EQ(registry.getLayerCount(), 0u);
}

TEST(SettingsRegistryTest, RemovingAHandlerTakesEveryOccurrence)
{
    SettingsRegistry registry;
    RecordingHandler handler;
    registry.addListener(&handler);
    // The same handler may be registered twice and then hears each change twice; a single removal
    // ends both.
    registry.addListener(&handler);
    registry.pushLayer("test");
    registry.setValue("a", "1");
    EXPECT_EQ(handler.heard.size(), 2u);
    registry.removeListener(&handler);
    registry.setValue("a", "2");
    EXPECT_EQ(handler.heard.size(), 2u);
}

TEST(SettingsRegistryTest, SectionsAndTextForm)
{
    SettingsRegistry registry;
    registry.pushLayer("defaults").setValue("display.width", "1280");
    registry.pushLayer("options").setValue("retail", "true");
    EXPECT_TRUE(registry.hasSection("display"));
    EXPECT_TRUE(registry.hasSection("display."));
    // A section name has to match up to the dot; a mere prefix of "display" is not enough.
    EXPECT_FALSE(registry.hasSection("disp"));
    std::ostringstream text;
    registry.write(text);
    // Layers are written from bottom to top. The key is split at the dot, so display.width becomes
    // width under [display], while a key without a dot gets no section line.
    EXPECT_EQ(text.str(), "-------- defaults --------\n[display]\nwidth = 1280\n"
                          "-------- options --------\nretail = true\n");
}

} // namespace
