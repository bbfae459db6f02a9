/*
 * Defines small classes with easily predicted results and registers them with the reflection
 * system under quarn::luatest. Widget covers properties, an enum, operators, callbacks and
 * containers; Plain is an uncounted value, Shape is abstract, and Vault and Hatch carry script
 * access annotations. registerTypes must run before anything looks these types up by name. Static
 * counters record constructions, destructions and calls, so a test can see effects that the script
 * itself does not report.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "quarn/assets/assetmanager.h"
#include "quarn/core/refcounted.h"
#include "quarn/modules/lua/luafunctionwrapper.h"
#include "quarn/reflect/containerannotation.h"
#include "quarn/reflect/containerreach.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/scriptaccessannotation.h"
#include "quarn/reflect/stlcontaineraccessors.h"

// Registered types for the Lua binding's tests, benchmarks and fuzz targets.
namespace quarn::luatest {

// Reference counted, with one member or more for the kinds of value a binding converts: signed and
// unsigned integers, float, string, bool, enum, object, function and container.
class Widget : public quarn::core::RefCounted
{
public:
    // Values apart, so that a number between them is no value.
    enum Mood
    {
        CALM = 1,
        CROSS = 4
    };
    // Raised by both constructors and lowered by the destructor, so an unchanged value across a
    // test means that the widgets it made are gone.
    static inline int live = 0;

    Widget() { ++live; }
    Widget(const std::string& name, int count) : m_name(name), m_count(count) { ++live; }
    ~Widget() override { --live; }

    int getCount() const { return m_count; }
    void setCount(int count) { m_count = count; }
    unsigned getBig() const { return m_big; }
    void setBig(unsigned big) { m_big = big; }
    float getRatio() const { return m_ratio; }
    void setRatio(float ratio) { m_ratio = ratio; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    bool getFlag() const { return m_flag; }
    void setFlag(bool flag) { m_flag = flag; }
    // Registered without a setter, which makes it the read-only property.
    int getId() const { return 7; }
    Mood getMood() const { return m_mood; }
    void setMood(Mood mood) { m_mood = mood; }
    bool isMood(Mood mood, int count) const { return m_mood == mood && m_count == count; }

    // Changes the count and returns the new total: with a count of 3, add(4) returns 7 and leaves
    // 7. plus(4) returns the same but leaves the count at 3.
    int add(int amount) { return m_count += amount; }
    // Unsigned, so a sum past the largest value wraps round to start at 0 again.
    unsigned addUnsigned(unsigned amount) { return m_big += amount; }
    int sum(int a, int b) const { return a + b; }
    std::string greet(const std::string& whom) const { return m_name + " greets " + whom; }
    // Static, yet registered through the same method() call as the member functions.
    static int twice(int value) { return 2 * value; }
    int plus(int amount) const { return m_count + amount; }
    int negated() const { return -m_count; }

    // Hands out a bare pointer; the reference that keeps the partner alive stays in m_partner.
    // Setting a null RefPtr clears it.
    Widget* getPartner() const { return m_partner.get(); }
    void setPartner(const quarn::core::RefPtr<Widget>& partner) { m_partner = partner; }
    bool hasPartner() const { return m_partner != nullptr; }
    // Returns a new object to which this widget keeps no reference, so the receiver has to take it
    // over. A widget "a" with count 2 makes "a.child" with count 2.
    Widget* makeChild() const { return new Widget(m_name + ".child", m_count); }

    const quarn::lua::LuaFunctionWrapper& getCallback() const { return m_callback; }
    void setCallback(const quarn::lua::LuaFunctionWrapper& callback) { m_callback = callback; }
    // The argument lives on the stack and lasts only for the call.
    void fire(int value) const
    {
        quarn::reflect::Value argument(value);
        m_callback.call(&argument, 1);
    }

    // numbers() and table() return the members themselves, not copies, so what the container
    // accessors add through them stays in the widget.
    std::vector<int>& numbers() { return m_numbers; }
    std::map<std::string, int>& table() { return m_table; }
    // Compares count and name only: widgets that differ just in mood or partner are equal.
    bool operator==(const Widget& other) const { return m_count == other.m_count && m_name == other.m_name; }

private:
    std::string m_name;
    int m_count = 0;
    unsigned m_big = 0;
    float m_ratio = 0.0f;
    bool m_flag = true;
    Mood m_mood = CALM;
    quarn::core::RefPtr<Widget> m_partner;
    quarn::lua::LuaFunctionWrapper m_callback;
    std::vector<int> m_numbers;
    std::map<std::string, int> m_table;
};

// Not counted: Lua destroys what it made.
class Plain
{
public:
    // Counts copies and temporaries too, so compare it before and after a step rather than with a
    // fixed number.
    static inline int destroyed = 0;
    Plain() = default;
    explicit Plain(int value) : m_value(value) {}
    ~Plain() { ++destroyed; }
    int getValue() const { return m_value; }

private:
    int m_value = 0;
};

// Members kept from scripts or taking file names.
class Vault : public quarn::core::RefCounted
{
public:
    // Shows whether drill() really ran, which matters because the method is registered as hidden.
    static inline int drilled = 0;
    Vault() = default;
    explicit Vault(const std::string& file) : m_file(file) {}
    std::string open(const std::string& path) const { return "opened " + path; }
    // Unmarked: hands the name to the asset manager as any loader does.
    bool peek(const std::string& name) const
    {
        return quarn::assets::AssetManager::instanceMutable().openFile(name) != nullptr;
    }
    void drill() const { ++drilled; }
    int getCombination() const { return 1234; }
    const std::string& getFile() const { return m_file; }
    void setFile(const std::string& file) { m_file = file; }
    std::vector<std::string>& files() { return m_files; }

private:
    std::string m_file;
    std::vector<std::string> m_files;
};

// A class kept from scripts altogether.
class Hatch : public quarn::core::RefCounted
{
public:
    int depth() const { return 3; }
};

// Abstract and registered without a constructor, so an object has to come from a derived class.
class Shape
{
public:
    virtual ~Shape() = default;
    virtual int corners() const = 0;
};

inline void registerTypes()
{
    using quarn::reflect::Reflector;
    // The static of an inline function is one object for the whole program, so callers in several
    // source files still register the types once.
    static bool done = false;
    if (done)
        return;
    done = true;
    using Numbers = quarn::reflect::MethodContainerGetter<Widget, std::vector<int>>;
    using Table = quarn::reflect::MethodContainerGetter<Widget, std::map<std::string, int>>;
    Reflector<Widget> widget("quarn::luatest::Widget");
    widget.base<quarn::core::RefCounted>()
        .constructor<>()
        .constructor<std::string, int>({"name", "count"})
        .property("count", &Widget::getCount, &Widget::setCount)
        .property("big", &Widget::getBig, &Widget::setBig)
        .property("ratio", &Widget::getRatio, &Widget::setRatio)
        .property("name", &Widget::getName, &Widget::setName)
        .property("flag", &Widget::getFlag, &Widget::setFlag)
        .property("id", &Widget::getId)
        .property("partner", &Widget::getPartner, &Widget::setPartner)
        .property("callback", &Widget::getCallback, &Widget::setCallback)
        .enumeration<Widget::Mood>("quarn::luatest::Widget::Mood", {{"CALM", Widget::CALM}, {"CROSS", Widget::CROSS}})
        .property("mood", &Widget::getMood, &Widget::setMood)
        .method("setMood", &Widget::setMood)
        .method("isMood", &Widget::isMood)
        .method("add", &Widget::add)
        .method("addUnsigned", &Widget::addUnsigned)
        .method("sum", &Widget::sum)
        .method("greet", &Widget::greet)
        .method("twice", &Widget::twice)
        .method("operator+", &Widget::plus)
        .method("operator-u", &Widget::negated)
        .method("hasPartner", &Widget::hasPartner)
        .method("makeChild", &Widget::makeChild)
        .method("fire", &Widget::fire)
        .refPtr();
    // getCount only gives the property a getter; the elements are reached through the accessors
    // attached below. lastProperty() means the property just added, so the annotation has to be
    // fetched before another one is registered.
    widget.property("numbers", &Widget::getCount);
    quarn::reflect::ContainerAnnotation* numbers = widget.lastProperty()->annotationSet().getOrAddContainerAnnotation();
    Numbers numbersReach{&Widget::numbers};
    numbers->setElementCounter(new quarn::reflect::STLContainerElementCounter<Numbers>(numbersReach));
    numbers->setElementIterator(new quarn::reflect::STLContainerElementIterator<Numbers>(numbersReach));
    numbers->setElementGetter(new quarn::reflect::IndexedElementGetter<Numbers>(numbersReach));
    // numbers can be counted, iterated, read by index and appended to. table below gets no adder.
    numbers->setElementAdder(new quarn::reflect::STLContainerElementAdder<Numbers>(numbersReach));
    widget.property("table", &Widget::getCount);
    quarn::reflect::MapAnnotation* table = widget.lastProperty()->annotationSet().getOrAddMapAnnotation();
    Table tableReach{&Widget::table};
    table->setElementCounter(new quarn::reflect::STLContainerElementCounter<Table>(tableReach));
    table->setElementIterator(new quarn::reflect::StdMapElementIterator<Table>(tableReach));
    table->setElementGetter(new quarn::reflect::StdMapElementGetter<Table>(tableReach));

    Reflector<Plain>("quarn::luatest::Plain").constructor<>().constructor<int>().property("value", &Plain::getValue);
    Reflector<Shape>("quarn::luatest::Shape").method("corners", &Shape::corners);

    using quarn::reflect::ScriptAccessAnnotation;
    // annotateProperty() marks the property registered just before it, while annotate() marks the
    // class, or the members it names. So combination is hidden by its place in the chain and drill
    // by its name. The constructors, open, file and files are marked as taking paths; peek stays
    // unmarked on purpose of comparison with open.
    Reflector<Vault> vault("quarn::luatest::Vault");
    vault.base<quarn::core::RefCounted>()
        .constructor<>()
        .constructor<const std::string&>({"file"})
        .method("open", &Vault::open)
        .method("drill", &Vault::drill)
        .method("peek", &Vault::peek)
        .property("combination", &Vault::getCombination)
        .annotateProperty(ScriptAccessAnnotation::hidden())
        .annotate(ScriptAccessAnnotation::hidden({"drill"}))
        .annotate(ScriptAccessAnnotation::paths({ScriptAccessAnnotation::CONSTRUCTORS, "open"}))
        .property("file", &Vault::getFile, &Vault::setFile)
        .annotateProperty(ScriptAccessAnnotation::paths())
        .refPtr();
    using Files = quarn::reflect::MethodContainerGetter<Vault, std::vector<std::string>>;
    // As with numbers, the getter is a stand-by and the elements come from the accessors. This
    // list has a counter, a getter and an adder, but no iterator.
    vault.property("files", &Vault::getCombination).annotateProperty(ScriptAccessAnnotation::paths());
    quarn::reflect::ContainerAnnotation* files = vault.lastProperty()->annotationSet().getOrAddContainerAnnotation();
    Files filesReach{&Vault::files};
    files->setElementCounter(new quarn::reflect::STLContainerElementCounter<Files>(filesReach));
    files->setElementGetter(new quarn::reflect::IndexedElementGetter<Files>(filesReach));
    files->setElementAdder(new quarn::reflect::STLContainerElementAdder<Files>(filesReach));
    // hidden() without names covers the whole class, depth and constructor included.
    Reflector<Hatch>("quarn::luatest::Hatch")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .method("depth", &Hatch::depth)
        .annotate(ScriptAccessAnnotation::hidden());
}

} // namespace quarn::luatest
