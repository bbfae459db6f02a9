/*
 * Exercises the fuzzy logic, state machine and agent types through reflection, the way a script
 * reaches them. Objects are made by type name and linked by adding elements to container
 * properties, and the results are then read back through the C++ classes. The first test checks
 * registered names and members. The second assembles variables, terms and a rule into a rule set
 * and runs it. The third sends update calls to an agent and its component. The last two end by
 * unlinking objects that point at each other, because they are reference counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quarn/ai/agents/agent.h"
#include "quarn/ai/fsm/fsmstate.h"
#include "quarn/ai/fuzzy/ruleset.h"
#include "quarn/ai/fuzzy/term.h"
#include "quarn/ai/fuzzy/variable.h"
#include "quarn/reflect/constructor.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/method.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflect/value.h"
#include "tests/support/reflectedtypes.h"

using namespace quarn::ai::fuzzy;
using quarn::core::RefPtr;
using quarn::reflect::Value;
using quarn::test::expectRegistered;
using quarn::test::namedType;

namespace {

// Builds an object the way a script does: by type name and arguments.
Value make(const char* typeName, std::vector<Value> arguments, const std::vector<std::string>& parameters)
{
    // An unknown type name or an unmatched argument list gives an empty Value, so callers must
    // check what they extract before using it.
    quarn::reflect::Type* type = namedType(typeName);
    if (!type)
        return Value();
    // The constructor is chosen by the arguments' own types, so each Value has to be built with
    // the C++ type that the wanted overload accepts.
    quarn::reflect::Constructor* constructor =
        type->findConstructor(arguments.data(), static_cast<int>(arguments.size()));
    EXPECT_NE(constructor, nullptr) << typeName;
    if (!constructor)
        return Value();
    // Names are compared by position, so parameters must not list more names than the constructor
    // has. A mismatch is recorded, but the object is still built.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        EXPECT_EQ(constructor->parameters()[i].name(), parameters[i]) << typeName;
    Value made;
    constructor->invoke(made, arguments.data(), static_cast<int>(arguments.size()));
    return made;
}

// The return type is void because ASSERT macros return from the enclosing function. A failed
// assertion leaves only this helper, and the calling test continues.
void addElement(const char* typeName, const char* property, const Value& owner, const Value& element)
{
    // Only properties declared by the named type itself are searched, not inherited ones. That is
    // why the rules of a DefaultRuleSet are added under the name BaseRuleSet.
    const quarn::reflect::Property* found = namedType(typeName)->findOwnProperty(property);
    ASSERT_NE(found, nullptr) << property;
    const quarn::reflect::ContainerAnnotation* container = found->annotationSet().containerAnnotation();
    ASSERT_NE(container, nullptr) << property;
    container->elementAdder()->add(owner, element);
}

} // namespace

TEST(AiReflectors, TypesCarryTheirNamesMembersAndConstructors)
{
    // After the type name, a row lists base types, methods and properties. Agent, for example,
    // derives from Controller and has an update method plus node and components properties.
    expectRegistered({"quarn::ai::fuzzy::Point", {}, {}, {"x", "y"}, 3});
    expectRegistered({"quarn::ai::fuzzy::Term",
                      {"quarn::core::RefCounted"},
                      {"addPoint", "sortPoints"},
                      {"name", "variable", "points"},
                      2});
    // The three shapes share one row: they list no members of their own, since name, points and
    // addPoint belong to Term.
    for (const char* shape : {"quarn::ai::fuzzy::PeakTerm", "quarn::ai::fuzzy::LeftShoulderTerm",
                              "quarn::ai::fuzzy::RightShoulderTerm"})
        expectRegistered({shape, {"quarn::ai::fuzzy::Term"}, {}, {}, 3});
    expectRegistered(
        {"quarn::ai::fuzzy::Variable", {"quarn::core::RefCounted"}, {}, {"name", "value", "terms"}, 3});
    expectRegistered({"quarn::ai::fuzzy::exprs::Expression", {"quarn::core::RefCounted"}, {}, {"term"}, 2});
    expectRegistered({"quarn::ai::fuzzy::exprs::And",
                      {"quarn::ai::fuzzy::exprs::Expression"},
                      {},
                      {"operand1", "operand2"},
                      3});
    expectRegistered({"quarn::ai::fuzzy::exprs::Or",
                      {"quarn::ai::fuzzy::exprs::Expression"},
                      {},
                      {"operand1", "operand2"},
                      3});
    expectRegistered(
        {"quarn::ai::fuzzy::exprs::Not", {"quarn::ai::fuzzy::exprs::Expression"}, {}, {"operand"}, 2});
    expectRegistered({"quarn::ai::fuzzy::Rule", {"quarn::core::RefCounted"}, {}, {"term", "operation"}, 3});
    expectRegistered({"quarn::ai::fuzzy::BaseRuleSet",
                      {"quarn::core::RefCounted"},
                      {"resultTerm", "execute"},
                      {"variable", "rules"},
                      0});
    expectRegistered({"quarn::ai::fuzzy::DefaultRuleSet", {"quarn::ai::fuzzy::BaseRuleSet"}, {}, {}, 2});
    expectRegistered(
        {"quarn::ai::fuzzy::FuzzyChart", {"quarn::objects::Visual"}, {}, {"term", "divider"}, 2});
    expectRegistered({"quarn::ai::fsm::FSMState", {"quarn::core::RefCounted"}, {}, {}, 2});
    expectRegistered(
        {"quarn::ai::agents::Agent", {"quarn::core::Controller"}, {"update"}, {"node", "components"}, 2});
    expectRegistered({"quarn::ai::agents::AgentComponent", {"quarn::core::RefCounted"}, {"update"}, {}, 0});
    // Being abstract, this type cannot be made by name, which is why the agent test below derives
    // its own component.
    EXPECT_TRUE(namedType("quarn::ai::agents::AgentComponent")->isAbstract());

    // Smart pointer types are registered under their alias names, not their template spelling. The
    // component pointer's alias sits in quarn::ai, although the component class is in
    // quarn::ai::agents.
    EXPECT_EQ(quarn::reflect::typeOf<TermPtr>()->name(), "quarn::ai::fuzzy::TermPtr");
    EXPECT_EQ(quarn::reflect::typeOf<RuleRefPtr>()->name(), "quarn::ai::fuzzy::RuleRefPtr");
    EXPECT_EQ(quarn::reflect::typeOf<BaseRuleSetPtr>()->name(), "quarn::ai::fuzzy::BaseRuleSetPtr");
    EXPECT_EQ(quarn::reflect::typeOf<quarn::ai::AgentComponentRefPtr>()->name(),
              "quarn::ai::AgentComponentRefPtr");
}

// Builds the rule "if distance is near then speed is fast" entirely by type name, runs it for a
// distance of 2, and expects a speed just below 2, the centre of the fast term.
TEST(AiReflectors, ScriptBuildsAndRunsARuleSet)
{
    const Value input = make("quarn::ai::fuzzy::Variable", {Value(std::string("distance"))}, {"name"});
    const Value output = make("quarn::ai::fuzzy::Variable", {Value(std::string("speed"))}, {"name"});
    const Value near = make("quarn::ai::fuzzy::RightShoulderTerm", {Value(0.0f), Value(1.0f), Value(2.0f)},
                            {"left", "center", "right"});
    const Value fast = make("quarn::ai::fuzzy::PeakTerm", {Value(0.0f), Value(2.0f), Value(4.0f)},
                            {"left", "center", "right"});
    addElement("quarn::ai::fuzzy::Variable", "terms", input, near);
    addElement("quarn::ai::fuzzy::Variable", "terms", output, fast);
    // The RefPtr returned by getValue is a temporary, so these raw pointers stay usable only while
    // the input and output Values remain in scope.
    Variable* in = input.getValue<RefPtr<Variable>>().get();
    Variable* out = output.getValue<RefPtr<Variable>>().get();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);
    // Guards the terms()[0] access below, and shows that the element added by reflection reached
    // the real variable.
    ASSERT_EQ(in->terms().size(), 1u);
    // The distance must be set before execute. At 2.0 it lies on the right edge of near, which
    // spans 0 to 2.
    in->setValue(2.0);

    // The term is taken back out of the variable instead of reusing near, so the condition depends
    // on the stored element.
    const Value condition =
        make("quarn::ai::fuzzy::exprs::Expression", {Value(in->terms()[0].get())}, {"term"});
    const Value rule =
        make("quarn::ai::fuzzy::Rule",
             {Value(condition.getValue<RefPtr<exprs::Expression>>().get()), Value(out->terms()[0].get())},
             {"expr", "term"});
    // The rule set is given the variable it writes to. The input variable is reached only through
    // the term in the rule's condition.
    const Value rules = make("quarn::ai::fuzzy::DefaultRuleSet", {Value(out)}, {"variable"});
    addElement("quarn::ai::fuzzy::BaseRuleSet", "rules", rules, rule);
    // The Value is read as the type that was constructed, and the pointer is then converted to the
    // base class.
    RefPtr<BaseRuleSet> set = rules.getValue<RefPtr<DefaultRuleSet>>();
    ASSERT_TRUE(set);
    ASSERT_EQ(set->rules().size(), 1u);
    set->execute();
    // The expected speed is 2 - 1/1024, which a double holds exactly, so exact equality works
    // here. Even a tiny numerical change in how the result is computed fails this check.
    EXPECT_EQ(out->value(), 1.9990234375);

    // Break the variable/term cycles so nothing outlives the test.
    for (Variable* v : {in, out}) {
        for (const TermPtr& term : v->terms())
            term->setVariable(nullptr);
    }
}

namespace {

// Counts update calls. The class is local to this test, so reflection handles its instances as
// AgentComponent.
class CountingComponent : public quarn::ai::agents::AgentComponent
{
public:
    // Reports equality with every other component, so it gives no ordering of its own.
    int compare(const AgentComponent*) const override { return 0; }
    void update(double, double) override { ++updates; }
    int updates = 0;
};

} // namespace

// The component is updated once by way of its agent and once directly, so a count of 2 proves that
// the agent passes the call on. Without forwarding the count would be 1.
TEST(AiReflectors, ScriptUpdatesAgentsAndComponents)
{
    using quarn::ai::agents::Agent;
    using quarn::ai::agents::AgentComponent;
    const Value made = make("quarn::ai::agents::Agent", {}, {});
    RefPtr<Agent> agent = made.getValue<RefPtr<Agent>>();
    ASSERT_TRUE(agent);
    RefPtr<CountingComponent> component(new CountingComponent);
    // The element is wrapped in the registered pointer alias, not in a pointer to the local class.
    addElement("quarn::ai::agents::Agent", "components", made,
               Value(quarn::ai::AgentComponentRefPtr(component.get())));
    ASSERT_EQ(agent->components().size(), 1u);

    // Two doubles match the signature of update, and both calls below reuse the array. A result
    // Value is passed although update returns nothing.
    Value arguments[] = {Value(1.0), Value(0.5)};
    Value result;
    const Value agentValue(agent.get());
    namedType("quarn::ai::agents::Agent")
        ->getMethod(agentValue, "update")
        ->invoke(result, agentValue, arguments, 2);
    // The cast makes the Value carry the registered base type. The virtual call still lands in
    // CountingComponent.
    const Value componentValue(static_cast<AgentComponent*>(component.get()));
    namedType("quarn::ai::agents::AgentComponent")
        ->getMethod(componentValue, "update")
        ->invoke(result, componentValue, arguments, 2);
    EXPECT_EQ(component->updates, 2);

    // Clears the component's link to the agent and the agent's list of components, so neither
    // keeps hold of the other after the test.
    component->setAgent(nullptr);
    agent->clearComponents();
}
