/*
 * Checks that QUARN_FUNCTION gives a function's qualified name without return type, parameters or
 * template arguments. Sample functions of many shapes append that name to a shared list, and a
 * table pairs a small call with the name expected from it. The remaining tests look at a nested
 * lambda and at the text of a thrown exception, which carries the same name.
 */
#include "quarn/core/exception.h"
#include "quarn/core/sourcelocation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quarn::sample {

// Each function records the name QUARN_FUNCTION gives it.
std::vector<std::string> recorded;

// The map parameter puts a comma, angle brackets and further qualified names into the signature,
// and none of them may reach the result.
void freeFunction(int, const std::map<std::string, int>&) { recorded.push_back(QUARN_FUNCTION); }

template <typename T> class Holder
{
public:
    Holder() { recorded.push_back(QUARN_FUNCTION); }
    ~Holder() { recorded.push_back(QUARN_FUNCTION); }

    const std::vector<std::pair<T, int>>& member(const T&) const
    {
        recorded.push_back(QUARN_FUNCTION);
        return m_items;
    }

    // The return type, the template parameters and the && after the parameter list all surround
    // the name that has to be found.
    template <typename U> std::map<T, U> templateMember(U) &&
    {
        recorded.push_back(QUARN_FUNCTION);
        return {};
    }

    // Here the angle bracket belongs to the name and must not be taken for the start of template
    // arguments.
    bool operator<(const Holder&) const
    {
        recorded.push_back(QUARN_FUNCTION);
        return false;
    }

    // The first pair of parentheses is part of the name; the parameters start at the second.
    int operator()(int) const
    {
        recorded.push_back(QUARN_FUNCTION);
        return 0;
    }

    // The > has no opening partner, so plain bracket counting would go wrong here.
    Holder* operator->()
    {
        recorded.push_back(QUARN_FUNCTION);
        return this;
    }

    // This name contains a space and a qualified type, so neither a space nor the last :: marks
    // where it begins.
    explicit operator std::string() const
    {
        recorded.push_back(QUARN_FUNCTION);
        return {};
    }

    void withLambda() const
    {
        auto outer = [](int) {
            recorded.push_back(QUARN_FUNCTION);
            auto inner = [] { recorded.push_back(QUARN_FUNCTION); };
            inner();
        };
        outer(1);
    }

    // The name stands inside the parentheses of the return type, with one parameter list directly
    // behind it and another at the very end.
    static void (*function(int))(int)
    {
        recorded.push_back(QUARN_FUNCTION);
        return nullptr;
    }

private:
    std::vector<std::pair<T, int>> m_items;
};

namespace {

// The expected name starts at the anonymous namespace and leaves out the quarn::sample around it.
void hidden() { recorded.push_back(QUARN_FUNCTION); }

} // namespace

void throwing() { QUARN_THROW(core::Exception, "failed"); }

} // namespace quarn::sample

namespace {

using quarn::sample::Holder;
using quarn::sample::recorded;

struct Case
{
    const char* kind;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*call)();
    const char* expected;
};

// Each call clears what its holder's constructor recorded, so the first name
// recorded is that of the function under test.
TEST(SourceLocation, FunctionIsTheQualifiedNameWithoutSignature)
{
    // A Holder records its destructor as well when a lambda ends, which is why just the front of
    // the list is compared. The destructor row clears the list inside an inner block, so that
    // closing the block records the wanted name first. The expected names say Holder, never
    // Holder<int>.
    const Case cases[] = {
        {"free function", [] { quarn::sample::freeFunction(1, {}); }, "quarn::sample::freeFunction"},
        {"constructor", [] { Holder<int> holder; }, "quarn::sample::Holder::Holder"},
        {"destructor", [] { { Holder<int> holder; recorded.clear(); } }, "quarn::sample::Holder::~Holder"},
        {"const member", [] { Holder<int> h; recorded.clear(); (void)h.member(1); }, "quarn::sample::Holder::member"},
        {"template member",
         [] {
             Holder<std::string> h;
             recorded.clear();
             (void)std::move(h).templateMember(std::pair<int, float>());
         },
         "quarn::sample::Holder::templateMember"},
        {"operator<", [] { Holder<int> h; recorded.clear(); (void)(h < h); }, "quarn::sample::Holder::operator<"},
        {"operator()", [] { Holder<int> h; recorded.clear(); (void)h(3); }, "quarn::sample::Holder::operator()"},
        {"operator->", [] { Holder<int> h; recorded.clear(); (void)h.operator->(); }, "quarn::sample::Holder::operator->"},
        {"conversion", [] { Holder<int> h; recorded.clear(); (void)std::string(h); },
         "quarn::sample::Holder::operator std::string"},
        {"lambda inside a member", [] { Holder<int> h; recorded.clear(); h.withLambda(); },
         "quarn::sample::Holder::withLambda"},
        {"returns a function pointer", [] { (void)Holder<int>::function(2); }, "quarn::sample::Holder::function"},
        {"anonymous namespace", [] { quarn::sample::hidden(); }, "`anonymous-namespace'::hidden"},
    };
    for (const Case& c : cases) {
        // The list is global and still holds the names from the row before.
        recorded.clear();
        c.call();
        ASSERT_FALSE(recorded.empty()) << c.kind;
        EXPECT_EQ(c.expected, recorded.front()) << c.kind;
    }
}

TEST(SourceLocation, NestedLambdaIsNamedAfterTheEnclosingMember)
{
    Holder<int> holder;
    recorded.clear();
    holder.withLambda();
    // The outer lambda records first and the inner one second, so index 1 is the name seen two
    // lambdas deep.
    ASSERT_EQ(2u, recorded.size());
    EXPECT_EQ("quarn::sample::Holder::withLambda", recorded[1]);
}

TEST(SourceLocation, ThrownExceptionNamesTheQualifiedFunction)
{
    try {
        quarn::sample::throwing();
        FAIL() << "no exception";
    } catch (const quarn::core::Exception& e) {
        const std::string what = e.what();
        // A find result of 0 means that the text starts this way. The file appears by its path
        // without the extension, and the line number is left open so that moving code does not
        // break the test.
        EXPECT_EQ(0u, what.find("failed (thrown from quarn::sample::throwing (")) << what;
        EXPECT_NE(std::string::npos, what.find("tests/quarn/core/sourcelocation_test, line ")) << what;
    }
}

} // namespace
