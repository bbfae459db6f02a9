#include "quarn/framework/requirementlist.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using quarn::framework::Requirement;
using quarn::framework::RequirementList;

class FixedRequirement : public Requirement
{
public:
    FixedRequirement(bool passes, std::string advice, int* destroyed = nullptr)
        : m_passes(passes), m_advice(std::move(advice)), m_destroyed(destroyed)
    {
    }
    ~FixedRequirement() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    bool check(std::ostream& out, int language) override
    {
        if (!m_passes)
            out << m_advice << language;
        return m_passes;
    }

private:
    bool m_passes;
    std::string m_advice;
    int* m_destroyed;
};

FixedRequirement* optional(FixedRequirement* requirement)
{
    requirement->setOptional(true);
    return requirement;
}

FixedRequirement* skipped(FixedRequirement* requirement)
{
    requirement->setSkipped(true);
    return requirement;
}

TEST(RequirementListTest, EveryRequirementIsCheckedAndOnlyRequiredOnesFail)
{
    struct Case
    {
        const char* name;
        RequirementList list;
        bool passes;
        std::string messages;
    };
    Case cases[4];
    cases[0].name = "failing optional, passing";
    cases[0].list.add(optional(new FixedRequirement(false, "opt")));
    cases[0].list.add(new FixedRequirement(true, "ok"));
    cases[0].passes = true;
    cases[0].messages = "opt2";
    cases[1].name = "failing first still checks the second";
    cases[1].list.add(new FixedRequirement(false, "a"));
    cases[1].list.add(new FixedRequirement(false, "b"));
    cases[1].passes = false;
    cases[1].messages = "a2b2";
    cases[2].name = "skipped failing";
    cases[2].list.add(skipped(new FixedRequirement(false, "skip")));
    cases[2].passes = true;
    cases[3].name = "null ignored";
    cases[3].list.add(nullptr);
    cases[3].passes = true;
    for (Case& test : cases) {
        std::ostringstream out;
        EXPECT_EQ(test.list.check(out, 2), test.passes) << test.name;
        EXPECT_EQ(out.str(), test.messages) << test.name;
    }
    EXPECT_EQ(cases[3].list.size(), 0u);
}

TEST(RequirementListTest, OwnsItsRequirementsAndCopiesEmpty)
{
    int destroyed = 0;
    {
        RequirementList list;
        list.add(new FixedRequirement(false, "x", &destroyed));
        RequirementList copy(list);
        EXPECT_EQ(copy.size(), 0u);
    }
    EXPECT_EQ(destroyed, 1);
}

} // namespace
