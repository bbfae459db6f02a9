#include "apps/pebblewick/game/inputlogger.h"
#include "apps/pebblewick/kernel/framelog.h"
#include "apps/pebblewick/kernel/inputstate.h"
#include "apps/pebblewick/kernel/record.h"
#include "apps/pebblewick/kernel/recordedbodystate.h"
#include "quarn/input/inputmessages.h"
#include "quarn/reflect/elementaccessors.h"
#include "quarn/reflect/property.h"
#include "quarn/reflect/reflector.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typeof.h"
#include "quarn/reflectors/assets/containeraccessors.h"
#include "quarn/reflectors/pebblewick/pebblewickreflectors.h"
#include "quarn/serialize/serializationannotation.h"

namespace quarn::pebblewickreflectors {

using quarn::assetsreflectors::ContainerOperations;
using quarn::assetsreflectors::makeContainer;
using quarn::pebblewick::kernel::FrameLog;
using quarn::pebblewick::kernel::FrameLogRefPtr;
using quarn::pebblewick::kernel::InputState;
using quarn::pebblewick::kernel::Record;
using quarn::pebblewick::kernel::RecordedBodyState;
using quarn::reflect::Reflector;
using quarn::serialize::SerializationAnnotation;

namespace {

// The loader hands a list element over as the object it made, not as a
// pointer to it, and leaves it to the list: the adder takes it over.
template <class Owner, class Element> class LinkAdder : public quarn::reflect::ElementAdder
{
public:
    using Add = void (*)(Owner&, Element*);
    explicit LinkAdder(Add add) : m_add(add) {}
    void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        m_add(*owner.getPointer<Owner>(), element.getPointer<Element>());
    }

private:
    Add m_add;
};

template <class Owner, class Element>
void addThroughLinks(quarn::reflect::Property* property, void (*add)(Owner&, Element*))
{
    property->annotationSet().getOrAddContainerAnnotation()->setElementAdder(new LinkAdder<Owner, Element>(add));
}

void reflectRecord()
{
    Reflector<Record> reflector("quarn::pebblewick::kernel::Record");
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("seed", &Record::getSeed, &Record::setSeed);
    reflector.property("frameLogs", &Record::getFrameLogs);
    // The frames are linked objects of their own in the file.
    makeContainer<Record, FrameLog*>(
        reflector.lastProperty(),
        {[](Record& record) {
             std::vector<FrameLog*> frames;
             for (const FrameLogRefPtr& frame : record.getFrameLogs())
                 frames.push_back(frame.get());
             return frames;
         },
         [](Record& record, FrameLog* const& frame) { record.addFrameLog(FrameLogRefPtr(frame)); },
         [](Record& record, FrameLog* const& frame) { record.removeFrameLog(FrameLogRefPtr(frame)); },
         [](Record& record) { record.clearFrameLogs(); }});
    addThroughLinks<Record, FrameLog>(reflector.lastProperty(),
                                      [](Record& record, FrameLog* frame) { record.addFrameLog(FrameLogRefPtr(frame)); });
    reflector.refPtr();
}

// The frame owns its states: the loader's are taken over.
void reflectFrameLog()
{
    Reflector<FrameLog> reflector("quarn::pebblewick::kernel::FrameLog");
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("beginTime", &FrameLog::getBeginTime, &FrameLog::setBeginTime)
        .property("deltaTime", &FrameLog::getDeltaTime, &FrameLog::setDeltaTime);
    reflector.property("inputStates", &FrameLog::getInputStates);
    makeContainer<FrameLog, InputState*>(
        reflector.lastProperty(),
        {[](FrameLog& frame) { return frame.getInputStates(); },
         [](FrameLog& frame, InputState* const& state) { frame.addInputState(state); },
         [](FrameLog&, InputState* const&) {}, [](FrameLog& frame) { frame.clearInputStates(); }});
    addThroughLinks<FrameLog, InputState>(reflector.lastProperty(),
                                          [](FrameLog& frame, InputState* state) { frame.adoptInputState(state); });
    reflector.property("bodyStates", &FrameLog::getBodyStates);
    makeContainer<FrameLog, RecordedBodyState*>(
        reflector.lastProperty(),
        {[](FrameLog& frame) { return frame.getBodyStates(); },
         [](FrameLog& frame, RecordedBodyState* const& state) { frame.addBodyState(state); },
         [](FrameLog&, RecordedBodyState* const&) {}, [](FrameLog& frame) { frame.clearBodyStates(); }});
    addThroughLinks<FrameLog, RecordedBodyState>(
        reflector.lastProperty(), [](FrameLog& frame, RecordedBodyState* state) { frame.adoptBodyState(state); });
    reflector.refPtr();
}

// The record stores copies of the input module's key and mouse states.
template <class T> void allowInFiles()
{
    quarn::reflect::Type* type = quarn::reflect::typeOf<T>();
    if (!SerializationAnnotation::find(type))
        type->annotationSet().addAnnotation(new SerializationAnnotation);
}

// A mouse state's lists are read back element by element.
template <class Element>
void makeMouseList(const char* name, std::vector<Element> quarn::input::MouseState::*member)
{
    quarn::reflect::Property* property = quarn::reflect::typeOf<quarn::input::MouseState>()->findOwnProperty(name);
    if (!property || property->getContainerAnnotation())
        return;
    makeContainer<quarn::input::MouseState, Element>(
        property, {[member](quarn::input::MouseState& state) { return state.*member; },
                   [member](quarn::input::MouseState& state, const Element& element) { (state.*member).push_back(element); },
                   [](quarn::input::MouseState&, const Element&) {},
                   [member](quarn::input::MouseState& state) { (state.*member).clear(); }});
}

void reflectInputState()
{
    allowInFiles<quarn::input::KeyState>();
    allowInFiles<quarn::input::MouseState>();
    makeMouseList("buttonStates", &quarn::input::MouseState::m_buttonStates);
    makeMouseList("axisStates", &quarn::input::MouseState::m_axisStates);
    makeMouseList("relativeAxisStates", &quarn::input::MouseState::m_relativeAxisStates);
    Reflector<InputState>("quarn::pebblewick::kernel::InputState")
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("event", &InputState::getEvent, &InputState::setEvent)
        .property("mouseState", &InputState::getMouseState, &InputState::adoptMouseState)
        .property("keyState", &InputState::getKeyState, &InputState::adoptKeyState)
        .property("button", &InputState::getButton, &InputState::setButton);
}

void reflectBodyState()
{
    Reflector<RecordedBodyState>("quarn::pebblewick::kernel::BodyState")
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("id", &RecordedBodyState::getId, &RecordedBodyState::setId)
        .property("position", &RecordedBodyState::getPosition, &RecordedBodyState::setPosition)
        .property("rotation", &RecordedBodyState::getRotation, &RecordedBodyState::setRotation)
        .property("linearVelocity", &RecordedBodyState::getLinearVelocity, &RecordedBodyState::setLinearVelocity)
        .property("angularVelocity", &RecordedBodyState::getAngularVelocity, &RecordedBodyState::setAngularVelocity);
}

} // namespace

void reflectInputLogger()
{
    reflectRecord();
    reflectFrameLog();
    reflectInputState();
    reflectBodyState();
}

} // namespace quarn::pebblewickreflectors
