/*
 * Describes a recording as serializable types: a Record holds a seed and a list of frame logs, and
 * each frame log holds its times, its input states and its body states. The lists are kept as ref
 * pointers but shown to reflection as raw pointers. Each list property is set up in three steps on
 * the same property: it is added without a setter, makeContainer gives it the list operations, and
 * addThroughLinks then installs the adder meant for the loader.
 */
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
// pointer to it: the adder takes its address.
template <class Owner, class Element> class LinkAdder : public quarn::reflect::ElementAdder
{
public:
    using Add = void (*)(Owner&, Element*);
    explicit LinkAdder(Add add) : m_add(add) {}
    void add(const quarn::reflect::Value& owner, const quarn::reflect::Value& element) const override
    {
        // The owner value has to hold an Owner, since its pointer is dereferenced at once. The
        // element is passed on as a pointer, and it is up to the add function to take a reference
        // to it.
        m_add(*owner.getPointer<Owner>(), element.getPointer<Element>());
    }

private:
    // A plain function pointer, so only a lambda without captures fits. The ones passed in below
    // get all they need from their two arguments.
    Add m_add;
};

// Puts a LinkAdder into the property's container annotation, creating the annotation if there is
// none yet. It is called after makeContainer on the same property, so that this adder is the last
// one set. Callers spell out Owner and Element because a lambda cannot be used to deduce them; it
// converts to the function pointer only once both are known.
template <class Owner, class Element>
void addThroughLinks(quarn::reflect::Property* property, void (*add)(Owner&, Element*))
{
    property->annotationSet().getOrAddContainerAnnotation()->setElementAdder(new LinkAdder<Owner, Element>(add));
}

// Gives the addresses in the same order and number as the list; an empty list gives an empty
// vector. The result owns nothing, so the pointers stay good only while something else, normally
// the frame log, holds the objects.
template <class Element> std::vector<Element*> rawPointers(const std::vector<quarn::core::RefPtr<Element>>& list)
{
    std::vector<Element*> pointers;
    pointers.reserve(list.size());
    for (const auto& element : list)
        pointers.push_back(element.get());
    return pointers;
}

void reflectRecord()
{
    // A named reflector, since lastProperty() is needed twice after the list has been added.
    Reflector<Record> reflector("quarn::pebblewick::kernel::Record");
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("seed", &Record::getSeed, &Record::setSeed);
    // No setter: the list is never replaced as a whole through this property, only changed through
    // the operations given next.
    reflector.property("frameLogs", &Record::getFrameLogs);
    // The frames are linked objects of their own in the file.
    makeContainer<Record, FrameLog*>(
        reflector.lastProperty(),
        {[](Record& record) {
             // The list stores FrameLogRefPtr while the container is declared with FrameLog*, so
             // the pointers are copied out one by one. In the other direction, add and remove wrap
             // the raw pointer in a FrameLogRefPtr again.
             std::vector<FrameLog*> frames;
             for (const FrameLogRefPtr& frame : record.getFrameLogs())
                 frames.push_back(frame.get());
             return frames;
         },
         [](Record& record, FrameLog* const& frame) { record.addFrameLog(FrameLogRefPtr(frame)); },
         [](Record& record, FrameLog* const& frame) { record.removeFrameLog(FrameLogRefPtr(frame)); },
         [](Record& record) { record.clearFrameLogs(); }});
    // The loader's way in ends in the same addFrameLog as the container operation above, so a
    // frame log joins the record alike on either path.
    addThroughLinks<Record, FrameLog>(reflector.lastProperty(),
                                      [](Record& record, FrameLog* frame) { record.addFrameLog(FrameLogRefPtr(frame)); });
    reflector.refPtr();
}

void reflectFrameLog()
{
    Reflector<FrameLog> reflector("quarn::pebblewick::kernel::FrameLog");
    reflector.base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("beginTime", &FrameLog::getBeginTime, &FrameLog::setBeginTime)
        .property("deltaTime", &FrameLog::getDeltaTime, &FrameLog::setDeltaTime);
    reflector.property("inputStates", &FrameLog::getInputStates);
    // The third operation, removing one element, does nothing for this list: through reflection it
    // grows by appending or is cleared as a whole.
    makeContainer<FrameLog, InputState*>(
        reflector.lastProperty(),
        {[](FrameLog& frame) { return rawPointers(frame.getInputStates()); },
         [](FrameLog& frame, InputState* const& state) { frame.appendInputState(state); },
         [](FrameLog&, InputState* const&) {}, [](FrameLog& frame) { frame.clearInputStates(); }});
    addThroughLinks<FrameLog, InputState>(reflector.lastProperty(),
                                          [](FrameLog& frame, InputState* state) { frame.appendInputState(state); });
    // From here on lastProperty() means "bodyStates", so the set-up of "inputStates" has to be
    // complete before this line.
    reflector.property("bodyStates", &FrameLog::getBodyStates);
    makeContainer<FrameLog, RecordedBodyState*>(
        reflector.lastProperty(),
        {[](FrameLog& frame) { return rawPointers(frame.getBodyStates()); },
         [](FrameLog& frame, RecordedBodyState* const& state) { frame.appendBodyState(state); },
         [](FrameLog&, RecordedBodyState* const&) {}, [](FrameLog& frame) { frame.clearBodyStates(); }});
    addThroughLinks<FrameLog, RecordedBodyState>(
        reflector.lastProperty(), [](FrameLog& frame, RecordedBodyState* state) { frame.appendBodyState(state); });
    reflector.refPtr();
}

// The key and mouse states go into the file as text of the input state, so
// that the file holds no objects of the input module.
void reflectInputState()
{
    // For "mouseState" and "keyState" the property name differs from the accessor: both read and
    // write the text form, so the setters must be able to parse what the getters produce.
    Reflector<InputState>("quarn::pebblewick::kernel::InputState")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("event", &InputState::getEvent, &InputState::setEvent)
        .property("mouseState", &InputState::getMouseStateText, &InputState::setMouseStateText)
        .property("keyState", &InputState::getKeyStateText, &InputState::setKeyStateText)
        .property("button", &InputState::getButton, &InputState::setButton)
        .refPtr();
}

void reflectBodyState()
{
    // Registered as BodyState although the C++ class is RecordedBodyState. A lookup by name has to
    // use the registered string, and so would anything stored under it.
    Reflector<RecordedBodyState>("quarn::pebblewick::kernel::BodyState")
        .base<quarn::core::RefCounted>()
        .constructor<>()
        .annotate(new SerializationAnnotation)
        .property("id", &RecordedBodyState::getId, &RecordedBodyState::setId)
        .property("position", &RecordedBodyState::getPosition, &RecordedBodyState::setPosition)
        .property("rotation", &RecordedBodyState::getRotation, &RecordedBodyState::setRotation)
        .property("linearVelocity", &RecordedBodyState::getLinearVelocity, &RecordedBodyState::setLinearVelocity)
        .property("angularVelocity", &RecordedBodyState::getAngularVelocity, &RecordedBodyState::setAngularVelocity)
        .refPtr();
}

} // namespace

// Runs from the outer type to the inner ones, so "frameLogs" is set up with FrameLog pointers
// before FrameLog itself has been described.
void reflectInputLogger()
{
    reflectRecord();
    reflectFrameLog();
    reflectInputState();
    reflectBodyState();
}

} // namespace quarn::pebblewickreflectors
