/*
 * Checks how a RequirementList combines the results of its requirements and that it owns them.
 * FixedRequirement gives a preset answer and counts its checks and destructions, so the tests can
 * see what the list did with it.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "quarn/framework/requirementlist.h"

namespace quarn::framework {
namespace {

// Passes or fails as told, writing its name when it fails and counting
// its checks and its destruction.
class FixedRequirement : public Requirement
{
public:
    // The counter is optional; when given, it must outlive the requirement.
    FixedRequirement(std::string name, bool passes, int* destroyed = nullptr)
        : m_name(std::move(name)), m_passes(passes), m_destroyed(destroyed)
    {
    }
    ~FixedRequirement() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }
    bool check(std::ostream& out, int) override
    {
        ++checks;
        if (!m_passes)
            out << m_name << ";";
        return m_passes;
    }
    int checks = 0;

private:
    std::string m_name;
    bool m_passes;
    int* m_destroyed;
};

// The caller has to hand the result to a list, which then deletes it.
FixedRequirement* make(const char* name, bool passes, bool optional = false, bool skipped = false)
{
    auto* r = new FixedRequirement(name, passes);
    r->setOptional(optional);
    r->setSkipped(skipped);
    return r;
}

TEST(RequirementListTest, EveryCheckRunsAndOnlyRequiredFailuresFail)
{
    struct Case
    {
        const char* what;
        std::vector<FixedRequirement*> requirements;
        bool result;
        const char* messages;
    };
    // A failure still writes its message when it is optional, and a required failure does not stop
    // later checks. A skipped requirement is neither run nor heard.
    const Case cases[] = {
        {"empty", {}, true, ""},
        {"optional failure", {make("gl", false, true), make("cg", true)}, true, "gl;"},
        {"first fails, second still checked", {make("gl", false), make("cg", false)}, false, "gl;cg;"},
        {"skipped failure", {make("intel", false, false, true), make("cg", true)}, true, ""},
    };
    for (const Case& c : cases) {
        RequirementList list;
        for (FixedRequirement* r : c.requirements)
            list.add(r);
        // A null entry must change neither the result nor the messages.
        list.add(nullptr);
        std::ostringstream out;
        EXPECT_EQ(list.check(out), c.result) << c.what;
        EXPECT_EQ(out.str(), c.messages) << c.what;
        // Read while the list is still alive, because its end deletes the requirements.
        for (FixedRequirement* r : c.requirements)
            EXPECT_EQ(r->checks, r->isSkipped() ? 0 : 1) << c.what;
    }
}

TEST(RequirementListTest, TheListOwnsItsRequirementsAndCopiesStartEmpty)
{
    int destroyed = 0;
    {
        RequirementList list;
        list.add(new FixedRequirement("a", true, &destroyed));
        list.add(new FixedRequirement("b", true, &destroyed));
        // Made while the list is filled. Had the copy taken the pointers, both destructors would
        // delete the same objects.
        const RequirementList copy(list);
        EXPECT_EQ(copy.size(), 0u);
        EXPECT_EQ(list.size(), 2u);
    }
    EXPECT_EQ(destroyed, 2);
}

} // namespace
} // namespace quarn::framework
