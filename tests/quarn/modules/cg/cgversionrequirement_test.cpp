#include "quarn/modules/cg/cgversionrequirement.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using quarn::cg::CgVersionRequirement;

// A runtime that reports a fixed version text.
class FixedVersionRequirement : public CgVersionRequirement
{
public:
    FixedVersionRequirement(std::int32_t required, const char* text) : CgVersionRequirement(required), m_text(text) {}

protected:
    const char* versionText() const override { return m_text; }

private:
    // Kept as a bare pointer, so the text must outlive the object; the literals used here do.
    const char* m_text;
};

TEST(CgVersionRequirementTest, OurRuntimeIsNewEnough)
{
    CgVersionRequirement requirement(220);
    std::ostringstream out;
    EXPECT_TRUE(requirement.check(out, 0));
    EXPECT_EQ(out.str(), "");
}

TEST(CgVersionRequirementTest, AnOldRuntimeGetsAdvice)
{
    // The requirement is a hundredfold version: 220 means 2.2. The text yields 2.1, which falls
    // short, and the words after the number are ignored.
    FixedVersionRequirement required(220, "2.1 runtime");
    std::ostringstream requiredOut;
    EXPECT_FALSE(required.check(requiredOut, 0));
    EXPECT_NE(requiredOut.str().find("You are using Cg 2.1."), std::string::npos);
    EXPECT_NE(requiredOut.str().find("Cg 2.2 or newer is required!"), std::string::npos);

    FixedVersionRequirement recommended(220, "2.1 runtime");
    // Optional turns the refusal into advice: the check passes but still writes to the stream.
    recommended.setOptional(true);
    std::ostringstream recommendedOut;
    EXPECT_TRUE(recommended.check(recommendedOut, 0));
    EXPECT_NE(recommendedOut.str().find("It is recommended to upgrade to Cg 2.2 or newer!"), std::string::npos);

    FixedVersionRequirement exact(220, "2.2");
    std::ostringstream exactOut;
    EXPECT_TRUE(exact.check(exactOut, 0));

    // 2.3 times 100 lies just below 230 in binary: a cut would refuse it.
    FixedVersionRequirement belowInBinary(230, "2.3");
    std::ostringstream belowOut;
    EXPECT_TRUE(belowInBinary.check(belowOut, 0));
    EXPECT_EQ(belowOut.str(), "");
}

} // namespace
