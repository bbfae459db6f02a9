#include <gtest/gtest.h>

#include <cmath>

#include "quarn/math/random.h"
#include "quarn/physics/particlesystem/emitter.h"
#include "quarn/physics/particlesystem/particlesystem.h"

namespace quarn::physics::particlesystem::test {

using quarn::math::Vector;

namespace {

// An emitter that always answers one point.
class FixedEmitter : public Emitter
{
public:
    explicit FixedEmitter(const Vector& point) : m_point(point) {}
    void emit(Vector& out) override { out = m_point; }

private:
    Vector m_point;
};

} // namespace

TEST(ParticleSystemTest, DefaultsMakeTenPerSecondUpToTheCapacity)
{
    ParticleSystem system;
    system.setEmitter(new FixedEmitter(Vector(1.0f, 2.0f, 3.0f)));
    system.update(0.0, 1.0);
    ASSERT_EQ(system.getParticles().size(), 10u);
    for (const Particle& p : system.getParticles()) {
        EXPECT_EQ(p.velocity.x, 0.0f);
        EXPECT_EQ(p.velocity.z, 0.0f);
        EXPECT_GE(p.velocity.y, 14.5f);
        EXPECT_LE(p.velocity.y, 15.5f);
        // Born within the step: life just under 3, position along the velocity.
        EXPECT_GT(p.life, 2.0f);
        EXPECT_LE(p.life, 3.0f);
        EXPECT_EQ(p.position.x, 1.0f);
        EXPECT_GE(p.position.y, 2.0f);
    }
    EXPECT_EQ(system.getParticles().front().id, 1);
    EXPECT_EQ(system.getParticles().back().id, 10);

    // With a high output the capacity bounds the count.
    system.setOutput(1000.0f);
    for (int i = 0; i < 10; ++i) {
        system.update(0.0, 0.5);
        EXPECT_LE(system.getParticles().size(), 100u);
    }
    EXPECT_EQ(system.getParticles().size(), 100u);
}

TEST(ParticleSystemTest, EmissionRemainderCarriesOver)
{
    ParticleSystem system;
    system.update(0.0, 0.25);
    EXPECT_EQ(system.getParticles().size(), 2u);
    EXPECT_FLOAT_EQ(system.getEmissionRemainder(), 0.5f);
    system.update(0.25, 0.25);
    EXPECT_EQ(system.getParticles().size(), 5u);
    EXPECT_FLOAT_EQ(system.getEmissionRemainder(), 0.0f);
    // A step at or below 1e-5 s changes nothing.
    const float life = system.getParticles().front().life;
    system.update(0.5, 1e-5);
    EXPECT_EQ(system.getParticles().size(), 5u);
    EXPECT_EQ(system.getParticles().front().life, life);
}

TEST(ParticleSystemTest, SpawnDrawsInFixedOrderFromTheSharedStartState)
{
    ParticleSystem system;
    system.setEmitter(new FixedEmitter(Vector()));
    system.setVelocityRange(Vector(2.0f, 4.0f, 6.0f));
    system.setRotation(0.5f, 1.5f);
    system.setScale(2.0f, 4.0f);
    system.spawnParticles(1, 0.5f);

    quarn::math::Random random(3456097396536ull);
    auto draw = [&] { return static_cast<float>(random.next()); };
    const float rx = draw(), ry = draw(), rz = draw();
    const Vector velocity(2.0f * (rx - 0.5f), 15.0f + 4.0f * (ry - 0.5f), 6.0f * (rz - 0.5f));
    const float u = draw();
    const float life = 3.0f - draw() * 0.5f;
    const float rotation = 0.5f + 1.0f * draw();
    const float scale = 2.0f + 2.0f * draw();

    ASSERT_EQ(system.getParticles().size(), 1u);
    const Particle& p = system.getParticles().front();
    EXPECT_FLOAT_EQ(p.velocity.x, velocity.x);
    EXPECT_FLOAT_EQ(p.velocity.y, velocity.y);
    EXPECT_FLOAT_EQ(p.velocity.z, velocity.z);
    EXPECT_FLOAT_EQ(p.velocity.w, 1.0f);
    EXPECT_FLOAT_EQ(p.position.y, velocity.y * (u * 0.5f));
    EXPECT_FLOAT_EQ(p.life, life);
    EXPECT_FLOAT_EQ(p.rotation, rotation);
    EXPECT_FLOAT_EQ(p.scale, scale);
    EXPECT_EQ(system.random().getState(), random.getState());

    // Every system starts from the same state.
    ParticleSystem other;
    other.setEmitter(new FixedEmitter(Vector()));
    other.setVelocityRange(Vector(2.0f, 4.0f, 6.0f));
    other.setRotation(0.5f, 1.5f);
    other.setScale(2.0f, 4.0f);
    other.spawnParticles(1, 0.5f);
    EXPECT_EQ(other.getParticles().front().velocity.y, p.velocity.y);
}

TEST(ParticleSystemTest, RangeWithMaximumBelowMinimumGivesTheRawDraw)
{
    ParticleSystem system;
    system.setRotation(1.0f, 0.0f);
    system.setScale(5.0f, 3.0f);
    system.spawnParticles(1, 0.0f);
    quarn::math::Random random(ParticleSystem::INITIAL_RANDOM_STATE);
    for (int i = 0; i < 5; ++i)
        random.next();
    const float g = static_cast<float>(random.next());
    const float s = static_cast<float>(random.next());
    EXPECT_FLOAT_EQ(system.getParticles().front().rotation, g);
    EXPECT_FLOAT_EQ(system.getParticles().front().scale, s);
}

TEST(ParticleSystemTest, AlphaFading)
{
    struct Case
    {
        bool in, out;
        float alphaAfterHalfSecond, alphaAtLifeOne;
    };
    // Life 3: after 0.5 s life is 2.5; after 2 s life is 1 (half is 1.5).
    const Case cases[] = {
        {false, true, 1.0f, 1.0f / 1.5f},
        {true, false, 1.0f - 1.0f / 1.5f, 1.0f},
        // In-fading wins at birth; out-fading then takes the second half.
        {true, true, 1.0f - 1.0f / 1.5f, 1.0f / 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in << " out " << c.out);
        ParticleSystem system;
        system.setOutput(0.0f);
        system.setAlphaInFading(c.in);
        system.setAlphaOutFading(c.out);
        system.spawnParticles(1, 0.0f);
        EXPECT_EQ(system.getParticles().front().color.a, c.in ? 0.0f : 1.0f);
        system.update(0.0, 0.5);
        EXPECT_NEAR(system.getParticles().front().color.a, c.alphaAfterHalfSecond, 1e-5f);
        system.update(0.5, 1.5);
        EXPECT_NEAR(system.getParticles().front().color.a, c.alphaAtLifeOne, 1e-5f);
    }
}

TEST(ParticleSystemTest, ZeroLifetimeFadesToTransparentNotToNaN)
{
    for (bool in : {false, true}) {
        ParticleSystem system;
        system.setOutput(0.0f);
        system.setAlphaInFading(in);
        system.setAlphaOutFading(!in);
        system.spawnParticles(1, 0.0f);
        system.setLifetime(0.0f);
        system.update(0.0, 0.5);
        ASSERT_EQ(system.getParticles().size(), 1u);
        EXPECT_EQ(system.getParticles().front().color.a, 0.0f);
    }
}

TEST(ParticleSystemTest, UpdateMovesTintsTurnsAndDropsTheDead)
{
    ParticleSystem system;
    system.setOutput(0.0f);
    system.setRotationSpeed(2.0f);
    system.setScaleDelta(0.5f);
    system.setColorDelta(quarn::graphics::Color(0.1f, 0.2f, 0.3f, 0.2f));
    system.setColor(quarn::graphics::Color(0.5f, 0.5f, 0.5f, 0.5f));
    system.setVelocityRange(Vector(0.0f, 0.0f, 0.0f));
    system.setScale(1.0f, 1.0f);
    system.spawnParticles(1, 0.0f);
    system.setLifetime(1.0f);
    system.spawnParticles(1, 0.0f);

    system.update(0.0, 0.5);
    const Particle& p = system.getParticles().front();
    EXPECT_FLOAT_EQ(p.velocity.y, 15.0f - 9.81f * 0.5f);
    EXPECT_FLOAT_EQ(p.position.y, (15.0f - 9.81f * 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ(p.rotation, 1.0f);
    EXPECT_FLOAT_EQ(p.scale, 1.25f);
    EXPECT_FLOAT_EQ(p.color.r, 0.55f);
    EXPECT_FLOAT_EQ(p.color.b, 0.65f);
    EXPECT_FLOAT_EQ(p.color.a, 0.6f);
    EXPECT_FLOAT_EQ(p.life, 2.5f);

    // The second particle dies first: it goes, and the longer-lived first
    // one stays although it is older.
    system.update(0.5, 0.5);
    ASSERT_EQ(system.getParticles().size(), 1u);
    EXPECT_EQ(system.getParticles().front().id, 1);
    EXPECT_FLOAT_EQ(system.getParticles().front().life, 2.0f);
}

TEST(ParticleSystemTest, ABurstLosesItsShortestLivesFirst)
{
    // A burst gives its later particles the shorter lives: 3, 2.9 ... 2.1.
    ParticleSystem system;
    system.emitParticles(1.0f);
    ASSERT_EQ(system.getParticles().size(), 10u);
    system.setOutput(0.0f);
    system.update(0.0, 2.15);
    ASSERT_EQ(system.getParticles().size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(system.getParticles()[i].id, std::int32_t(i + 1));
        EXPECT_GT(system.getParticles()[i].life, 0.0f);
    }
    // The particles already gone are not counted again.
    system.update(2.15, 0.01);
    EXPECT_EQ(system.getParticles().size(), 9u);
    system.update(2.16, 0.1);
    ASSERT_EQ(system.getParticles().size(), 8u);
    EXPECT_EQ(system.getParticles().back().id, 8);
}

TEST(ParticleSystemTest, EmitParticlesSpreadsLivesOverTheDuration)
{
    ParticleSystem system;
    system.emitParticles(1.0f);
    ASSERT_EQ(system.getParticles().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(system.getParticles()[i].life, 3.0f - 0.1f * float(i), 1e-5f);

    // Lives that would be negative are 0.
    ParticleSystem shortLived;
    shortLived.setLifetime(0.25f);
    shortLived.emitParticles(1.0f);
    EXPECT_NEAR(shortLived.getParticles()[1].life, 0.15f, 1e-5f);
    EXPECT_EQ(shortLived.getParticles()[9].life, 0.0f);
}

TEST(ParticleSystemTest, NothingIsMadeWhenTheCapacityIsBelowTheLiveCount)
{
    ParticleSystem system;
    system.emitParticles(1.0f);
    system.setMaxParticleCount(4);
    system.spawnParticles(5, 0.1f);
    system.emitParticles(1.0f);
    system.update(0.0, 1.0);
    EXPECT_EQ(system.getParticles().size(), 10u);
}

TEST(ParticleSystemTest, NullEmitterLeavesTheZeroPoint)
{
    ParticleSystem system;
    system.setEmitter(nullptr);
    system.spawnParticles(1, 0.0f);
    EXPECT_EQ(system.getParticles().front().position.x, 0.0f);
    EXPECT_EQ(system.getParticles().front().position.y, 0.0f);
}

} // namespace quarn::physics::particlesystem::test
