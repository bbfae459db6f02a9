/*
 * Checks the uniform classes through the view an uploader has of them: a type, an untyped pointer
 * from getValue and a count. The floats helper turns pointer and count back into a vector so that
 * results can be compared. Further tests cover what keeps that pointer valid when arrays grow or
 * uniforms are copied, the reference counts of sampler textures, and the running time value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "quarn/graphics/sampleruniform.h"
#include "quarn/graphics/timeuniform.h"
#include "quarn/graphics/uniforms.h"

namespace quarn::graphics::uniforms {
namespace {

using quarn::math::Matrix;
using quarn::math::Vector;

// Reads the value as getCount() floats, so it suits only uniforms that store floats; integer and
// sampler values need their own cast. A null value, as an empty array reports, gives an empty
// vector.
std::vector<float> floats(const Uniform& uniform)
{
    const auto* value = static_cast<const float*>(uniform.getValue(nullptr));
    return value ? std::vector<float>(value, value + uniform.getCount()) : std::vector<float>();
}

TEST(UniformTest, EveryValueClassUploadsItsLayout)
{
    struct Case
    {
        const char* what;
        UniformRefPtr uniform;
        std::int32_t type;
        std::vector<float> values;
        bool fixed;
    };
    // The reference pointers in the table take over the new objects. Counts follow the
    // constructor: a vector made from two numbers uploads two floats, not four. Where a fourth
    // component is stored but not given it is 1, as in the default vector and in Vector(1, 2, 3)
    // inside the array.
    const Case cases[] = {
        {"float", new FloatUniform(2.5f, "f"), Uniform::TYPE_FLOAT, {2.5f}, true},
        {"unfixed float", new FloatUniform(1.0f, "f", false), Uniform::TYPE_FLOAT, {1.0f}, false},
        {"default vector", new VectorUniform, Uniform::TYPE_VECTOR, {0, 0, 0, 1}, true},
        {"vector of two", new VectorUniform(3, 4, "v"), Uniform::TYPE_VECTOR, {3, 4}, true},
        {"vector of three", new VectorUniform(1, 2, 3, "v", false), Uniform::TYPE_VECTOR, {1, 2, 3}, false},
        {"vector", new VectorUniform(Vector(1, 2, 3, 4), "v"), Uniform::TYPE_VECTOR, {1, 2, 3, 4}, true},
        {"default colour", new ColorUniform, Uniform::TYPE_VECTOR, {0, 0, 0, 1}, true},
        {"colour of three", new ColorUniform(0.5f, 0.25f, 1, "c"), Uniform::TYPE_VECTOR, {0.5f, 0.25f, 1}, true},
        {"matrix", new MatrixUniform, Uniform::TYPE_MATRIX, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, false},
        {"float array", new FloatArrayUniform(std::vector<float>{1, 2, 3}, "a"), Uniform::TYPE_FLOAT_ARRAY, {1, 2, 3},
         false},
        {"vector array", new VectorArrayUniform(std::vector<Vector>{Vector(1, 2, 3), Vector(4, 5, 6, 7)}, "a"),
         Uniform::TYPE_VECTOR_ARRAY, {1, 2, 3, 1, 4, 5, 6, 7}, false},
        {"time", new TimeUniform, Uniform::TYPE_FLOAT, {0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.uniform->getType(), c.type) << c.what;
        EXPECT_EQ(floats(*c.uniform), c.values) << c.what;
        EXPECT_EQ(c.uniform->isFixed(), c.fixed) << c.what;
        // An index of -1 means that none has been set yet.
        EXPECT_EQ(c.uniform->getIndex(), -1) << c.what;
        EXPECT_FALSE(c.uniform->isPerObject()) << c.what;
    }
}

TEST(UniformTest, IntegerAndSamplerUniformsHoldOneInteger)
{
    IntUniform number(-7, "n");
    EXPECT_EQ(number.getType(), Uniform::TYPE_INT);
    // The value is a 32-bit integer, so it must be read as one; floats would reinterpret its bits.
    EXPECT_EQ(*static_cast<const std::int32_t*>(number.getValue(nullptr)), -7);
    EXPECT_EQ(number.getCount(), 1u);

    SamplerUniform sampler(3, "tex");
    EXPECT_EQ(sampler.getType(), Uniform::TYPE_SAMPLER);
    EXPECT_EQ(*static_cast<const std::int32_t*>(sampler.getValue(nullptr)), 3);
    EXPECT_TRUE(sampler.isFixed());
    EXPECT_EQ(sampler.getTexture(), nullptr);
}

TEST(UniformTest, SamplersHoldTheirTextureCounted)
{
    TextureRefPtr first(new Texture);
    TextureRefPtr second(new Texture);
    {
        quarn::core::RefPtr<SamplerUniform> sampler(new SamplerUniform(first.get(), "tex"));
        // A sampler built from a texture starts at unit 0. Its reference and the local one make
        // the count of 2.
        EXPECT_EQ(sampler->getUnit(), 0);
        EXPECT_EQ(first->getReferenceCount(), 2);
        // Replacing the texture gives up the old reference and takes a new one.
        sampler->setTexture(second.get());
        EXPECT_EQ(first->getReferenceCount(), 1);
        EXPECT_EQ(second->getReferenceCount(), 2);
    }
    // The sampler died with the block and released its texture, leaving the local pointer alone.
    EXPECT_EQ(second->getReferenceCount(), 1);
}

TEST(UniformTest, ArraysKeepPointerAndCountInStep)
{
    FloatArrayUniform array("a");
    EXPECT_EQ(array.getValue(nullptr), nullptr);
    EXPECT_EQ(array.getCount(), 0u);
    array.add(2.5f);
    EXPECT_EQ(floats(array), std::vector<float>{2.5f});
    // Growing moves the storage; the value must follow it.
    for (int i = 0; i < 100; ++i)
        array.add(float(i));
    // One value from before the loop plus 100 from it, the last being 99.
    EXPECT_EQ(array.getCount(), 101u);
    EXPECT_EQ(floats(array).back(), 99.0f);
    array.clear();
    // After clear the pointer is null again, so pointer and count agree that there is nothing to
    // upload.
    EXPECT_EQ(array.getValue(nullptr), nullptr);
    EXPECT_EQ(array.getCount(), 0u);

    VectorArrayUniform vectors("v");
    for (int i = 0; i < 3; ++i)
        vectors.add(Vector(float(i), 0, 0));
    // The count is in floats, not vectors: 3 * 4 = 12.
    EXPECT_EQ(vectors.getCount(), 12u);
}

TEST(UniformTest, CopiesStartWithFreshCachesAndAreNotFixed)
{
    VectorUniform original(1, 2, "v");
    // Index, handle and the per-object flag all get values other than their defaults, so a copy
    // that took them over would be noticed.
    original.setIndex(5);
    original.setHandle(9);
    original.setPerObject(true);
    VectorUniform copy(original);
    EXPECT_EQ(copy.getName(), "v");
    EXPECT_EQ(copy.getCount(), 2u);
    EXPECT_EQ(floats(copy), (std::vector<float>{1, 2}));
    // The value pointer aims into the uniform itself. Copied as it is, it would follow later
    // changes of the original and dangle once that was gone.
    EXPECT_NE(copy.getValue(nullptr), original.getValue(nullptr)) << "the copy points at its own value";
    EXPECT_EQ(copy.getIndex(), -1);
    EXPECT_EQ(copy.getHandle(), 0u);
    EXPECT_FALSE(copy.isPerObject());
    // The original is fixed, as this constructor makes it by default, but the copy is not.
    EXPECT_FALSE(copy.isFixed());

    FloatArrayUniform array(std::vector<float>{1, 2}, "a");
    FloatArrayUniform arrayCopy(array);
    EXPECT_EQ(floats(arrayCopy), (std::vector<float>{1, 2}));
    EXPECT_NE(arrayCopy.getValue(nullptr), array.getValue(nullptr));
}

TEST(UniformTest, TimeAdvancesByTheStepTimesTheFactor)
{
    TimeUniform time;
    EXPECT_EQ(time.getName(), "time");
    time.setFactor(2.0f);
    // The first argument is the absolute time and does not enter the sum. Only the steps count,
    // scaled by the factor: (0.5 + 0.25) * 2 = 1.5.
    time.update(10.0, 0.5);
    time.update(10.5, 0.25);
    EXPECT_FLOAT_EQ(time.getTime(), 1.5f);
    EXPECT_FLOAT_EQ(*static_cast<const float*>(time.getValue(nullptr)), 1.5f);
}

} // namespace
} // namespace quarn::graphics::uniforms
