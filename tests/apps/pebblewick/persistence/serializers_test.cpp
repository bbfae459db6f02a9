/*
 * Saves profiles and progress objects to a string and loads them back, in binary and in XML, then
 * compares what survived. The parameterised tests go through the fixture's save and load, which
 * need the serializers to be registered while they run. The remaining tests damage array sizes in
 * the saved bytes, compare the record layouts with the C++ structs, and check registration itself.
 * Short or empty arrays are expected to come back filled up to their full length.
 */
#include "apps/pebblewick/persistence/serializers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "apps/pebblewick/pellix/playerprogress.h"
#include "apps/pebblewick/persistence/playerprofile.h"
#include "quarn/core/exception.h"
#include "quarn/reflect/value.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/podlayout.h"
#include "quarn/serialize/serializer.h"
#include "quarn/serialize/xmlsavetoken.h"
#include "tests/support/logcapture.h"

namespace quarn::pebblewick::persistence {
namespace {

using pellix::PlayerProgress;
using pellix::PlayerProgressRefPtr;
using quarn::serialize::Serializer;

// The parameter chooses the form, true for binary and false for XML, so each TEST_P body runs once
// for both.
class ProfileSerializationTest : public ::testing::TestWithParam<bool>
{
protected:
    bool binary() const { return GetParam(); }

    template <class T> std::string save(T& object)
    {
        std::ostringstream out;
        // The value wraps a pointer to the caller's object, so the object must stay alive until
        // saveToStream returns.
        const quarn::reflect::Value root(&object);
        if (binary()) {
            quarn::serialize::BinarySaveToken token;
            Serializer::saveToStream(out, root, token);
        } else {
            quarn::serialize::XMLSaveToken token;
            Serializer::saveToStream(out, root, token);
        }
        return out.str();
    }

    // The form is not passed in: loadFromStream has to recognise binary or XML from the bytes.
    template <class T> quarn::core::RefPtr<T> load(const std::string& bytes)
    {
        std::istringstream in(bytes);
        quarn::reflect::Value root = Serializer::loadFromStream(in);
        // Holds a reference while the typed pointer is fetched. On return the typed RefPtr has its
        // own reference, and if that pointer were null, this one would still release the object.
        quarn::core::RefPtr<quarn::core::RefCounted> held(root.getRefCounted());
        return quarn::core::RefPtr<T>(root.getPointer<T>());
    }

    // As a fixture member it is built before each test body and destroyed after it, so every save
    // and load runs within its lifetime.
    serializers::SerializerScope m_serializers;
};

// Bool() yields false and true, and the lambda turns them into the test name suffixes Xml and
// Binary.
INSTANTIATE_TEST_SUITE_P(BothForms, ProfileSerializationTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Binary" : "Xml"; });

// A profile with something in every stored part.
PlayerProfileRefPtr filledProfile()
{
    PlayerProfileRefPtr profile = new PlayerProfile("anna");
    profile->unlockAchievement(3);
    profile->unlockAchievement(29);
    profile->addStat(7, 12);
    // Index 12 lies past the eleven built-in statistics and the value is negative, so both a
    // longer array and the sign have to survive.
    profile->addStat(12, -4);
    profile->editCollectedItems() = {0, 1, 1, 0, 5};
    profile->submitScore(PlayerProgress(), "tutorial");
    // The laser par and the totals go into one record for "cliff", which with "tutorial" makes the
    // two high scores expected after loading.
    profile->setLaserPar("cliff", 9);
    profile->setLevelTotals("cliff", 30, 2);
    PersistentSavePoint& savePoint = *profile->getPersistentSavePoint();
    savePoint.setName("bridge");
    // These fractions are exact in binary floating point, which is why the checks can use plain
    // equality.
    savePoint.setPellixPosition(quarn::math::Vector(1.5f, -2.25f, 3.0f, 1.0f));
    savePoint.editItems() = {PersistentSavePoint::makeItemRecord(quarn::math::Vector(1, 2, 3), "item"),
                             PersistentSavePoint::makeItemRecord(quarn::math::Vector(-4, 5.5f, 0), "tape")};
    PlayerProgress& progress = *savePoint.getPlayerProgress();
    progress.setLevelName("bridge");
    progress.setPlayTime(61.25);
    progress.setPauseTime(2.5);
    // Item 36 is the last of the 37, so a load that drops the end of the array is noticed.
    progress.setItem(36, true);
    progress.editStats()[PlayerProgress::STAT_DEATHS] = 3;
    progress.editAchievements() = {17, 18};
    return profile;
}

TEST_P(ProfileSerializationTest, AProfileComesBackWithEverythingItStores)
{
    PlayerProfileRefPtr original = filledProfile();
    PlayerProfileRefPtr loaded = load<PlayerProfile>(save(*original));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), "anna");
    EXPECT_EQ(loaded->getAchievementFlags(), original->getAchievementFlags());
    EXPECT_EQ(loaded->getStats(), original->getStats());
    EXPECT_EQ(loaded->getCollectedItems(), original->getCollectedItems());
    ASSERT_EQ(loaded->getHighScores().size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        // A copy, because the expectation differs by form: reserved2 comes back as 0 from XML,
        // while binary must return it unchanged.
        HighScore expected = original->getHighScores()[index];
        if (!binary())
            expected.reserved2 = 0;
        // Compares every byte of the record, so a field added to HighScore but not stored is
        // caught once it holds a value other than what loading leaves there.
        EXPECT_EQ(std::memcmp(&loaded->getHighScores()[index], &expected, sizeof expected), 0) << index;
    }
    const PersistentSavePoint& savePoint = *loaded->getPersistentSavePoint();
    EXPECT_EQ(savePoint.getName(), "bridge");
    EXPECT_EQ(savePoint.getPellixPosition().x, 1.5f);
    EXPECT_EQ(savePoint.getPellixPosition().y, -2.25f);
    ASSERT_EQ(savePoint.getItems().size(), 2u);
    // Item records keep coordinates as integers in thousandths: 5.5 became 5500.
    EXPECT_EQ(savePoint.getItems()[1].y, 5500);
    // The record holds only the identifier's code for the type, not its text.
    EXPECT_EQ(savePoint.getItems()[1].type, quarn::core::Identifier("tape").code());
    const PlayerProgress& progress = *savePoint.getPlayerProgress();
    EXPECT_EQ(progress.getLevelName(), "bridge");
    EXPECT_EQ(progress.getPlayTime(), 61.25);
    EXPECT_EQ(progress.getPauseTime(), 2.5);
    EXPECT_EQ(progress.getItems(), savePoint.getPlayerProgress()->getItems());
    EXPECT_TRUE(progress.hasItem(36));
    EXPECT_EQ(progress.getStat(PlayerProgress::STAT_DEATHS), 3);
    EXPECT_EQ(progress.getAchievements(), (PlayerProgress::Flags{17, 18}));
    // The definitions are the program's, not the file's.
    EXPECT_EQ(loaded->getAchievements().size(), 30u);
}

TEST_P(ProfileSerializationTest, EmptyArraysWriteNoChunkAndLoadAsTheDefaults)
{
    PlayerProfile profile;
    // A new profile has thirty zero flags; clearing them makes this array empty too. Loading must
    // then supply the thirty zeros again.
    profile.editAchievementFlags().clear();
    const std::string bytes = save(profile);
    EXPECT_EQ(bytes.find("highscores"), std::string::npos);
    EXPECT_EQ(bytes.find("collecteditm"), std::string::npos);
    PlayerProfileRefPtr loaded = load<PlayerProfile>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->getHighScores().empty());
    EXPECT_TRUE(loaded->getCollectedItems().empty());
    EXPECT_EQ(loaded->getAchievementFlags(), PlayerProfile::Flags(30, 0));
}

TEST_P(ProfileSerializationTest, TenItemFlagsLoadAsThirtySeven)
{
    PlayerProgressRefPtr progress = new PlayerProgress;
    // Only ten entries are saved. Loading keeps them at their indexes and fills the rest with
    // zeros up to 37, so the later items read as not held.
    progress->editItems() = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    PlayerProgressRefPtr loaded = load<PlayerProgress>(save(*progress));
    ASSERT_TRUE(loaded);
    PlayerProgress::Flags expected(37, 0);
    expected[0] = expected[2] = expected[9] = 1;
    EXPECT_EQ(loaded->getItems(), expected);
}

TEST_P(ProfileSerializationTest, FewerAchievementFlagsThanAchievementsGrowToTheCount)
{
    PlayerProfile profile;
    profile.editAchievementFlags() = {1, 0, 1};
    PlayerProfileRefPtr loaded = load<PlayerProfile>(save(profile));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->getAchievementFlags().size(), 30u);
    // Growing must append: the 1 saved at index 2 stays there.
    EXPECT_EQ(loaded->getAchievementFlags()[2], 1);
    EXPECT_TRUE(loaded->unlockAchievement(29));
}

// Replaces the first occurrence of a text in the saved bytes.
std::string patched(std::string bytes, const std::string& from, const std::string& to)
{
    // This check is not fatal, since ASSERT macros cannot be used in a function that returns a
    // value. When the text is missing, the failure is recorded and the bytes go back unchanged.
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST_P(ProfileSerializationTest, AChangedHighScoreIsKeptButReportedByTheLevelsName)
{
    // Names under an identifier key and under a hashed one.
    for (const char* level : {"tutorial", "My_Cave-2"}) {
        SCOPED_TRACE(level);
        PlayerProfile profile;
        profile.submitScore(PlayerProgress(), level);
        HighScore& record = profile.editHighScores()[0];
        // The record is changed behind submitScore's back, so its checksum no longer fits its
        // contents. Loading reports this but keeps the 7.
        record.deaths = 7;
        quarn::test::LogCapture log;
        PlayerProfileRefPtr loaded = load<PlayerProfile>(save(profile));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->highScoreFor(level).deaths, 7);
        // The message must name the level as text, for both kinds of key.
        EXPECT_TRUE(log.contains("High score of level '" + std::string(level) + "' has a wrong checksum"))
            << log.text();
    }
}

TEST(ProfileChunkTest, SizesBeyondTheChunkAreContentErrors)
{
    serializers::SerializerScope scope;
    PlayerProfile profile;
    // Gives the statistics a value other than zero; the array keeps its eleven entries, the size
    // searched for below.
    profile.addStat(1, 5);
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "xml");
        std::ostringstream out;
        const quarn::reflect::Value root(&profile);
        std::string bytes;
        if (binary) {
            quarn::serialize::BinarySaveToken token;
            Serializer::saveToStream(out, root, token);
            // A length is given because the literal contains zero bytes, at which a plain C string
            // would end.
            bytes = out.str();
            // The "stats" size attribute, 11, as a little-endian number.
            const std::string eleven("\x0b\x00\x00\x00", 4);
            // Chunk names are stored as their identifiers.
            const std::uint64_t name = quarn::core::Identifier("stats").code();
            // Searches for the code's eight bytes as they lie in memory.
            const std::size_t stats = bytes.find(std::string(reinterpret_cast<const char*>(&name), sizeof name));
            ASSERT_NE(stats, std::string::npos);
            // Starts at the chunk name, so an 11 earlier in the file is not mistaken for this
            // size.
            const std::size_t size = bytes.find(eleven, stats);
            ASSERT_NE(size, std::string::npos);
            // The first value is 2147483647, the largest signed 32-bit number; the second is 12,
            // just one more than the eleven entries present. Both must be refused, so a mere
            // sanity limit on the size would not do.
            for (const char* huge : {"\xff\xff\xff\x7f", "\x0c\x00\x00\x00"}) {
                std::string broken = bytes;
                // The explicit length of 4 is needed again: without it the second value would
                // shrink to its first byte.
                broken.replace(size, 4, std::string(huge, 4));
                std::istringstream in(broken);
                EXPECT_THROW(Serializer::loadFromStream(in), quarn::core::Exception);
            }
        } else {
            quarn::serialize::XMLSaveToken token;
            Serializer::saveToStream(out, root, token);
            bytes = out.str();
            // Three kinds of bad text: a number above the signed 32-bit range, a negative one, and
            // no number at all.
            for (const char* size : {"size=\"4000000000\"", "size=\"-3\"", "size=\"many\""}) {
                std::istringstream in(patched(bytes, "size=\"11\"", size));
                EXPECT_THROW(Serializer::loadFromStream(in), quarn::core::Exception) << size;
            }
        }
    }
}

TEST(ProfileChunkTest, LayoutsDescribeTheRecordsExactly)
{
    using quarn::serialize::getPODSize;
    EXPECT_EQ(getPODSize(serializers::signedIntLayout()), 4u);
    EXPECT_EQ(getPODSize(serializers::unsignedIntLayout()), 4u);
    // The layout must cover the whole struct. A member added to the record without a matching
    // layout entry makes the sizes differ.
    EXPECT_EQ(getPODSize(serializers::itemRecordLayout()), sizeof(PersistentSavePoint::ItemRecord));
    EXPECT_EQ(getPODSize(serializers::highScoreLayout()), sizeof(HighScore));
}

TEST(ProfileChunkTest, RegisteringKeepsSerializersAlreadyThere)
{
    // No SerializerScope here: the test registers by hand and must unregister at the end, so that
    // later tests do not find leftovers.
    serializers::registerSerializers();
    auto* first = Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<PlayerProfile>());
    serializers::registerSerializers();
    // The same address shows that the second call kept the existing serializer instead of
    // replacing it.
    EXPECT_EQ(Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<PlayerProfile>()), first);
    serializers::unregisterSerializers();
    // One unregister undoes both registrations; they are not counted.
    EXPECT_EQ(Serializer::getSerializer(quarn::reflect::TypeInfoPtr::of<PlayerProfile>()), nullptr);
}

} // namespace
} // namespace quarn::pebblewick::persistence
