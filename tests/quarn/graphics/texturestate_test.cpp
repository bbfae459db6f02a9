/*
 * Exercises the texture state, a set of eight texture units with their settings, through states
 * made by the fixture's display. Several tests first apply a state through the cache, so that the
 * current record points at it, and then watch whether a setter clears that entry and tells the
 * listener. Others compare, merge, print or index units. The switch for mipmapping is static and
 * shared by all states, so its test puts it back.
 */
#include "quarn/graphics/texturestate.h"

#include <gtest/gtest.h>

#include <sstream>

#include "quarn/core/outofboundsexception.h"
#include "quarn/graphics/texture.h"
#include "quarn/math/matrix.h"
#include "tests/quarn/graphics/statefixture.h"
#include "tests/support/stubdeviceobjects.h"

namespace quarn::graphics::test {
namespace {

using quarn::test::stubTexture;

class TextureStateTest : public StateFixture
{
protected:
    TextureStateRefPtr newState() { return TextureStateRefPtr(display().createTextureState()); }
};

TEST_F(TextureStateTest, ANewStateEnablesUnitZeroAndSamplesLinearlyWithRepeat)
{
    TextureStateRefPtr state = newState();
    EXPECT_TRUE(state->isEnabled());
    EXPECT_EQ(state->activeTextureUnits(), 8);
    for (std::uint32_t i = 0; i < TextureState::UNIT_COUNT; ++i) {
        const TextureUnit& unit = state->textureUnit(i);
        // Only unit 0 starts enabled; the other seven carry the same default settings but are off.
        EXPECT_EQ(unit.isEnabled(), i == 0) << i;
        EXPECT_EQ(unit.getFilter(), TextureUnit::FILTER_LINEAR);
        EXPECT_EQ(unit.getMipMapping(), TextureUnit::MIPMAP_LINEAR);
        EXPECT_EQ(unit.getWrap(), TextureUnit::WRAP_REPEAT);
        EXPECT_EQ(unit.getMode(), TextureUnit::MODE_MODULATE);
        EXPECT_EQ(unit.getTexGen(), TextureUnit::TEXGEN_NONE);
        EXPECT_TRUE(unit.isMatrixIdentity());
        EXPECT_EQ(unit.getAnisotropy(), 1.0f);
        EXPECT_EQ(unit.getTexture(), nullptr);
    }
}

TEST_F(TextureStateTest, DisabledUnitsDoNotTakePartInTheComparison)
{
    TextureStateRefPtr a = newState();
    TextureStateRefPtr b = newState();
    // The two states get different textures in unit 3, which is off by default. Setting a texture
    // does not switch the unit on, so the difference does not count.
    a->setTexture(3, stubTexture());
    b->setTexture(3, stubTexture());
    EXPECT_TRUE(a->equals(*b));
    EXPECT_FALSE(a->differs(*b));

    // Unit 0 is enabled, so a texture there in only one of the states makes them unequal.
    a->setTexture(0, stubTexture());
    EXPECT_FALSE(a->equals(*b));

    // With the whole state disabled, even the difference in enabled unit 0 no longer matters.
    a->setEnabled(false);
    b->setEnabled(false);
    EXPECT_TRUE(a->equals(*b)) << "two disabled states are equal";
}

TEST_F(TextureStateTest, TheSameTextureIsNoChangeButASettingAlwaysIs)
{
    TextureStateRefPtr state = newState();
    quarn::core::RefPtr<Texture> texture = stubTexture();
    state->setTexture(0, texture);
    // The state has to be the applied one before the setters run, otherwise the current record
    // would have no entry to lose. The listener is attached afterwards, so the set-up itself is
    // not counted.
    cache().applyState(state.get(), RenderState::ID_TEXTURE);
    CountingListener listener;
    state->setListener(&listener);

    // Setting the texture the unit already holds returns without effect: the state stays current
    // and the listener hears nothing.
    state->setTexture(0, texture);
    EXPECT_EQ(current().getRenderState(RenderState::ID_TEXTURE), state.get());
    EXPECT_TRUE(listener.told.empty());

    // FILTER_LINEAR is already the unit's value, yet the setter does not compare. It drops the
    // state from the current record and notifies the listener once, so a repeated setting costs a
    // new apply.
    state->setFilter(0, TextureUnit::FILTER_LINEAR);
    EXPECT_EQ(current().getRenderState(RenderState::ID_TEXTURE), nullptr);
    EXPECT_EQ(listener.told.size(), 1u);
}

TEST_F(TextureStateTest, TheMatrixKeepsItsAffinePartAndWhetherItIsTheIdentity)
{
    TextureStateRefPtr state = newState();
    state->setMatrix(0, quarn::math::Matrix::IDENTITY);
    EXPECT_TRUE(state->textureUnit(0).isMatrixIdentity());
    state->setMatrix(0, quarn::math::Matrix::translationMatrix(0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(state->textureUnit(0).isMatrixIdentity());
    // Entry 4 holds the x translation and entry 0 the first diagonal element, which a pure
    // translation leaves at 1.
    EXPECT_EQ(state->textureUnit(0).getMatrix()[4], 0.5f);
    EXPECT_EQ(state->textureUnit(0).getMatrix()[0], 1.0f);
}

TEST_F(TextureStateTest, MergeCopiesOnlyTheUnitsThatHoldATexture)
{
    TextureStateRefPtr target = newState();
    quarn::core::RefPtr<Texture> kept = stubTexture();
    target->setTexture(0, kept);
    TextureStateRefPtr source = newState();
    quarn::core::RefPtr<Texture> added = stubTexture();
    source->setTexture(2, added);
    source->setWrap(2, TextureUnit::WRAP_CLAMP);
    // This setting sits in a source unit without a texture, so the merge must skip it: the
    // target's unit 0 keeps FILTER_LINEAR along with its own texture.
    source->setFilter(0, TextureUnit::FILTER_NEAREST);
    CountingListener listener;
    target->setListener(&listener);

    target->merge(*source);
    EXPECT_EQ(target->textureUnit(0).getTexture(), kept);
    EXPECT_EQ(target->textureUnit(0).getFilter(), TextureUnit::FILTER_LINEAR);
    // Unit 2 holds a texture in the source, so the texture and its wrap mode both cross over.
    EXPECT_EQ(target->textureUnit(2).getTexture(), added);
    EXPECT_EQ(target->textureUnit(2).getWrap(), TextureUnit::WRAP_CLAMP);
    EXPECT_EQ(target->textureUnit(1).getTexture(), nullptr);
    EXPECT_TRUE(listener.told.empty()) << "merging texture states runs no change protocol";
    // The three references are the local pointer, the source's unit 2 and the target's unit 2.
    EXPECT_EQ(added->getReferenceCount(), 3) << "the unit shares the texture";
}

TEST_F(TextureStateTest, UnitSettingsCopyWithoutTheTexture)
{
    TextureStateRefPtr state = newState();
    quarn::core::RefPtr<Texture> texture = stubTexture();
    state->setTexture(1, texture);
    TextureUnit unit;
    // The loose unit differs from the state's unit in both mode and texture, which lets the two
    // calls below be told apart: setUnitSettings takes the mode and leaves the texture in place,
    // while setUnit replaces the texture as well.
    unit.setMode(TextureUnit::MODE_ADD);
    unit.setTexture(stubTexture());
    state->setUnitSettings(1, unit);
    EXPECT_EQ(state->textureUnit(1).getMode(), TextureUnit::MODE_ADD);
    EXPECT_EQ(state->textureUnit(1).getTexture(), texture);
    state->setUnit(1, unit);
    EXPECT_EQ(state->textureUnit(1).getTexture(), unit.getTexture());
}

TEST_F(TextureStateTest, PrintListsTheUnitsThatHoldATexture)
{
    TextureStateRefPtr state = newState();
    quarn::core::RefPtr<Texture> first = stubTexture();
    quarn::core::RefPtr<Texture> last = stubTexture();
    state->setTexture(0, first);
    // Units 0 and 7 are the two ends of the range, so the loop behind print has to reach both and
    // skip the empty ones between.
    state->setTexture(7, last);
    std::ostringstream text;
    state->print(text);
    const std::string printed = text.str();
    EXPECT_NE(printed.find("#0: " + first->toString() + "\n"), std::string::npos);
    EXPECT_NE(printed.find("#7: " + last->toString() + "\n"), std::string::npos);
    EXPECT_EQ(printed.find("#1: "), std::string::npos);
}

TEST_F(TextureStateTest, UnitIndexesOutsideTheEightThrow)
{
    TextureStateRefPtr state = newState();
    // 8 is the first index past the end, as valid units run from 0 to 7. Setters and the reader
    // alike check it.
    EXPECT_THROW(state->setTexture(8, stubTexture()), quarn::core::OutOfBoundsException);
    EXPECT_THROW(state->setFilter(8, TextureUnit::FILTER_NEAREST), quarn::core::OutOfBoundsException);
    EXPECT_THROW(state->textureUnit(100), quarn::core::OutOfBoundsException);
}

TEST_F(TextureStateTest, AnisotropyAtTheDeviceMaximumWarnsAndIsKept)
{
    // The null display reports a maximum of 0.
    TextureStateRefPtr state = newState();
    // A request of 0 equals the maximum of 0 and still warns, so the limit itself counts as too
    // high. The stored value is the requested 0, which differs from the default of 1 and so proves
    // the setter wrote it.
    state->setAnisotropy(0, 0.0f);
    EXPECT_NE(logText().find("Texture filter anisotropy will be clamped to 0"), std::string::npos);
    EXPECT_EQ(state->textureUnit(0).getAnisotropy(), 0.0f);
}

TEST_F(TextureStateTest, DisablingMipmappingTogglesWarnsOnceAndResendsTheTextureState)
{
    TextureStateRefPtr state = newState();
    cache().applyState(state.get(), RenderState::ID_TEXTURE);
    // The flag outlives this test, so the expectations are relative to its starting value and the
    // second call restores it.
    const bool before = TextureState::isMipmappingDisabled();
    TextureState::disableMipmapping();
    EXPECT_NE(TextureState::isMipmappingDisabled(), before);
    // A toggle changes what an applied state means to the device, so the current entry is cleared
    // and the next apply sends it again.
    EXPECT_EQ(current().getRenderState(RenderState::ID_TEXTURE), nullptr);
    // Applied again so that the second toggle has an entry to clear; without this the last check
    // on the current record would pass by itself.
    cache().applyState(state.get(), RenderState::ID_TEXTURE);
    TextureState::disableMipmapping();
    EXPECT_EQ(TextureState::isMipmappingDisabled(), before);
    EXPECT_EQ(current().getRenderState(RenderState::ID_TEXTURE), nullptr);
    const std::string log = logText();
    const std::size_t first = log.find("Disabled mipmapping globally!");
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first hit finds a second message if there is one; two
    // toggles must leave just one.
    EXPECT_EQ(log.find("Disabled mipmapping globally!", first + 1), std::string::npos);
}

} // namespace
} // namespace quarn::graphics::test
