/*
 * Writes a play session to a file frame by frame, or feeds such a file back to the kernel in place
 * of its frame loop. When recording, initImpl fixes the random seed and subscribes to input,
 * preUpdate opens a log for each frame, receive fills it and shutdownImpl saves the record. When
 * playing, initImpl loads the record and its seed, and replay sends each frame's input, restores
 * the bodies and ticks the kernel. Body states are stored only on change, so a frame's list is a
 * difference from earlier frames.
 */
#include "apps/pebblewick/game/inputlogger.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unordered_map>

#include "apps/pebblewick/kernel/filesystem.h"
#include "apps/pebblewick/kernel/input.h"
#include "apps/pebblewick/kernel/kernel.h"
#include "apps/pebblewick/kernel/plainname.h"
#include "apps/pebblewick/kernel/randomseedaccess.h"
#include "apps/pebblewick/kernel/settings.h"
#include "apps/pebblewick/level/level.h"
#include "apps/pebblewick/stage/stagemanager.h"
#include "quarn/core/exception.h"
#include "quarn/core/logger.h"
#include "quarn/input/inputmanager.h"
#include "quarn/input/inputmessages.h"
#include "quarn/io/binaryioexception.h"
#include "quarn/io/ioexception.h"
#include "quarn/logic/message/messagetopic.h"
#include "quarn/logic/message/messagetype.h"
#include "quarn/logic/message/messagetyperegistry.h"
#include "quarn/physics/body.h"
#include "quarn/physics/space.h"
#include "quarn/reflect/type.h"
#include "quarn/reflect/typedestructor.h"
#include "quarn/serialize/binarysavetoken.h"
#include "quarn/serialize/loadtoken.h"
#include "quarn/serialize/serializer.h"

namespace quarn::pebblewick::kernel {

namespace {

using quarn::logic::message::MessageType;
using quarn::logic::message::MessageTypeRegistry;

// The message types a record may replay: what the keyboard and mouse
// bindings send. A record naming anything else is refused, so that a file
// cannot make up message types or reach other subscribers.
const char* const KEYBOARD_EVENTS[] = {"keydown", "keyup", "keyrepeat"};
// Kept apart from the keyboard names because sendInput chooses the message class, and the state it
// requires, by the list that holds the name.
const char* const MOUSE_EVENTS[] = {"mousemove", "mousedown", "mouseup", "mouserepeat"};

// N is deduced from the array, so a name added to a list needs no count changed. The match is
// exact, including case.
template <std::size_t N>
bool listed(const char* const (&names)[N], const std::string& name)
{
    for (const char* entry : names)
        if (name == entry)
            return true;
    return false;
}

// Compared exactly, without a tolerance, so that even the smallest move is recorded. The w
// component is left out.
bool sameVector(const quarn::math::Vector& a, const quarn::math::Vector& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// A quaternion and its negative describe the same rotation but count as different here, which
// costs no more than an extra recorded state.
bool sameRotation(const quarn::math::Quaternion& a, const quarn::math::Quaternion& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The number is cast unchecked. One that means neither recording nor playing ends in the default
// branch of initImpl, which takes the hook off again.
InputLogger::Mode modeFromSettings()
{
    return static_cast<InputLogger::Mode>(Settings::instance().getRecordSettings().getMode());
}

// Frees a loaded root of another type, which nothing else holds.
void dropForeignRoot(const quarn::reflect::Value& root)
{
    // A reference-counted root is left alone, because the reference held in readRecord releases
    // it.
    if (root.empty() || root.isNullPointer() || root.getRefCounted())
        return;
    if (quarn::reflect::TypeDestructor* destructor = root.effectiveType()->destructor())
        destructor->destroy(root);
}

} // namespace

InputLogger::InputLogger()
    : InputLogger(modeFromSettings(), Settings::instance().getRecordSettings().getFileName())
{
}

InputLogger::InputLogger(Mode mode, const std::string& fileName) : m_mode(mode), m_fileName(fileName) {}

InputLogger::~InputLogger()
{
    QUARN_LOG(LOG_DEBUG) << "destroy inputlogger" << std::endl;
    m_currentFrameLog = nullptr;
    m_record = nullptr;
}

bool InputLogger::initImpl(Kernel& kernel)
{
    m_kernel = &kernel;
    kernel.addHook(this);
    switch (m_mode) {
    case MODE_RECORD: {
        m_record = new Record();
        // Every generator starts again from the seed the record keeps.
        const std::uint64_t seed = currentRandomSeed();
        fixRandomSeed(seed);
        m_record->setSeed(seed);
        registerTopic("/quarn/input/keyboard");
        registerTopic("/quarn/input/mouse");
        break;
    }
    case MODE_PLAY:
        // Live keyboard and mouse input would otherwise mix with the recorded input. The input
        // manager has to exist by now, which is why addGameComponents puts Input before the
        // logger.
        for (const auto& component : kernel.getComponents())
            if (auto* input = dynamic_cast<Input*>(component.get()))
                if (input->getInputManager())
                    input->getInputManager()->clearInputBindings();
        // Either sets m_record or throws, so the seed can be read from it without a test.
        load();
        fixRandomSeed(m_record->getSeed());
        break;
    default:
        kernel.removeHook(this);
        break;
    }
    return true;
}

void InputLogger::shutdownImpl(Kernel& kernel)
{
    // Subscriptions and hook go first, so the record no longer grows while it is written. Saving
    // comes last because it can throw, and the logger is detached by then.
    unsubscribeAll();
    kernel.removeHook(this);
    if (m_mode == MODE_RECORD)
        save();
}

// Null without a stage manager, without an active level, or when the active level is not a Level;
// callers then leave the bodies out.
quarn::physics::Space* InputLogger::activeSpace() const
{
    StageManager* manager = StageManager::instance();
    if (!manager)
        return nullptr;
    auto* level = dynamic_cast<Level*>(manager->findActiveLevel());
    return level ? level->getSpace() : nullptr;
}

void InputLogger::preUpdate(double time, double step)
{
    if (m_mode != MODE_RECORD || !m_record)
        return;
    // A log is made even when no level is active, since replay needs the times of each frame.
    // Input that arrives from here until the next call belongs to this frame.
    m_currentFrameLog = new FrameLog(time, step);
    if (quarn::physics::Space* space = activeSpace())
        recordBodies(*space, *m_currentFrameLog);
    m_record->addFrameLog(m_currentFrameLog);
}

void InputLogger::recordBodies(quarn::physics::Space& space, FrameLog& frameLog)
{
    for (const auto& body : space.getBodies()) {
        if (!body || !body->isDynamic())
            continue;
        const quarn::math::Vector position = body->position();
        const quarn::math::Quaternion rotation = body->orientation();
        // A body that comes to rest is stored once and then skipped until it moves again: 100
        // frames at the same position and rotation add one state, not 100.
        auto last = m_lastBodyStates.find(body->getId());
        // An unknown id counts as changed, so each body's first sighting is stored. A change of
        // velocity alone does not count; velocities are stored along with a new position or
        // rotation.
        const bool changed = last == m_lastBodyStates.end() || !sameVector(position, last->second.position) ||
                             !sameRotation(rotation, last->second.rotation);
        if (!changed)
            continue;
        RecordedBodyState state;
        state.id = body->getId();
        state.position = position;
        state.rotation = rotation;
        state.linearVelocity = body->linearVelocity();
        state.angularVelocity = body->angularVelocity();
        frameLog.addBodyState(&state);
        m_lastBodyStates[state.id] = state;
    }
}

void InputLogger::receive(quarn::logic::message::Message* message)
{
    // Messages that come before the first preUpdate have no frame to belong to and are dropped.
    if (m_mode != MODE_RECORD || !m_currentFrameLog || !message || !message->getMessageType())
        return;
    InputState state;
    state.setEvent(message->getMessageType()->typeName());
    if (auto* keyboard = dynamic_cast<quarn::input::KeyboardMessage*>(message)) {
        // A key message has no mouse button, so its entry carries -1.
        state.setButton(-1);
        quarn::input::KeyState key = keyboard->getState();
        state.setKeyState(&key);
    } else if (auto* mouse = dynamic_cast<quarn::input::MouseMessage*>(message)) {
        state.setButton(mouse->m_button);
        quarn::input::MouseState copy = mouse->getState();
        state.setMouseState(&copy);
    } else {
        return;
    }
    m_currentFrameLog->addInputState(&state);
}

std::string InputLogger::getPath() const
{
    // The name comes from the command line: it may name a file of the user
    // data folder, nothing elsewhere.
    if (!isPlainName(m_fileName))
        throw quarn::core::Exception("The input record name '" + m_fileName + "' is not a plain file name!",
                                     QUARN_FILE, __LINE__, "quarn::pebblewick::kernel::InputLogger::getPath");
    // Without a user data folder the bare name is used, which is relative to the working
    // directory.
    const std::string folder = filesystem::userDataPath();
    return folder.empty() ? m_fileName : (std::filesystem::path(folder) / m_fileName).string();
}

void InputLogger::save()
{
    // The path is worked out before the record is tested, so a bad name throws even when there is
    // nothing to save.
    const std::string path = getPath();
    QUARN_LOG(LOG_INFO) << "Saving input log to '" << path << "'" << std::endl;
    if (!m_record)
        return;
    // The record is written beside its target and renamed only when complete, so a failed write
    // leaves an earlier record as it was. A record "run" is first written as "run.partial".
    const std::string temporary = path + ".partial";
    try {
        quarn::serialize::BinarySaveToken token;
        quarn::serialize::Serializer::saveToFile(temporary, quarn::reflect::Value(m_record), token);
    } catch (...) {
        std::remove(temporary.c_str());
        throw;
    }
    std::error_code error;
    // The overload with an error code does not throw, which leaves room to delete the temporary
    // file before the failure is reported.
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        QUARN_THROW(quarn::io::FileNotWritableException, path);
    }
}

RecordRefPtr InputLogger::readRecord(std::istream& in)
{
    std::unique_ptr<quarn::serialize::LoadToken> token(quarn::serialize::LoadToken::createLoadToken(in));
    if (!token)
        QUARN_THROW(quarn::io::ContentException, "Could not recognize file contents!");
    // A record holds the record's own types and nothing else: a file naming
    // any other is refused before any object of it is made.
    token->setTypeCheck([](const quarn::reflect::Type& type) {
        // Compared letter for letter with the names that reflection reports. A new type stored
        // inside a record has to be added here, or loading refuses it.
        static const char* const RECORD_TYPES[] = {
            "quarn::pebblewick::kernel::Record", "quarn::pebblewick::kernel::FrameLog",
            "quarn::pebblewick::kernel::InputState", "quarn::pebblewick::kernel::BodyState"};
        for (const char* name : RECORD_TYPES)
            if (type.name() == name)
                return true;
        return false;
    });
    const quarn::reflect::Value root = token->load(in);
    if (root.empty() || root.isNullPointer())
        throw quarn::core::Exception("The input record holds nothing", QUARN_FILE, __LINE__,
                                     "quarn::pebblewick::kernel::InputLogger::readRecord");
    // Takes hold of a counted root before the type is tested, so a root of the wrong type is freed
    // when the exception below leaves the function.
    quarn::core::RefPtr<quarn::core::RefCounted> held(root.getRefCounted());
    Record* record = nullptr;
    try {
        // A root of another type may show itself by an exception or by null; both lead to the same
        // error below.
        record = root.getPointer<Record>();
    } catch (const std::exception&) {
        record = nullptr;
    }
    if (!record) {
        if (!held)
            dropForeignRoot(root);
        throw quarn::core::Exception("The input record holds no record", QUARN_FILE, __LINE__,
                                     "quarn::pebblewick::kernel::InputLogger::readRecord");
    }
    // The returned reference is made before held lets go, so the record's count does not fall to
    // zero in between.
    return RecordRefPtr(record);
}

void InputLogger::load()
{
    const std::string path = getPath();
    QUARN_LOG(LOG_INFO) << "Reading input log from '" << path << "'" << std::endl;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        QUARN_THROW(quarn::io::FileNotFoundException, path);
    m_record = readRecord(in);
}

bool InputLogger::sendInput(const InputState& state) const
{
    const bool keyboard = listed(KEYBOARD_EVENTS, state.getEvent());
    const bool mouse = listed(MOUSE_EVENTS, state.getEvent());
    // The registry is asked only for names on the two lists. No name is on both, so at most one of
    // the flags is true.
    MessageType* type = keyboard || mouse ? MessageTypeRegistry::instance().findMessageType(state.getEvent()) : nullptr;
    // An entry must also carry the state its kind needs: a "keydown" without a key state is
    // refused, as the message is built from it.
    if (!type || (keyboard && !state.getKeyState()) || (mouse && !state.getMouseState())) {
        QUARN_LOG(LOG_WARNING) << "Input record: cannot replay '" << state.getEvent() << "'" << std::endl;
        return false;
    }
    // Replayed key messages carry no modifiers: a recorded Alt+F4 does not
    // close the game again.
    quarn::logic::message::MessageRefPtr message;
    if (keyboard)
        message = new quarn::input::KeyboardMessage(type, *state.getKeyState());
    else
        message = new quarn::input::MouseMessage(type, *state.getMouseState(), state.getButton());
    message->deliver();
    return true;
}

void InputLogger::restoreBodies(quarn::physics::Space& space, const FrameLog& frameLog)
{
    if (frameLog.getBodyStates().empty())
        return;
    // The first body of each id, found once per frame rather than per state.
    std::unordered_map<std::int32_t, quarn::physics::Body*> bodies;
    bodies.reserve(space.getBodies().size());
    // emplace does not overwrite, so when two bodies share an id the first one in the space keeps
    // it.
    for (const auto& body : space.getBodies())
        if (body)
            bodies.emplace(body->getId(), body.get());
    for (const RecordedBodyStateRefPtr& state : frameLog.getBodyStates()) {
        auto found = bodies.find(state->id);
        // A recorded body that the space does not have is passed over.
        if (found == bodies.end())
            continue;
        quarn::physics::Body* body = found->second;
        // Velocities are set as well as the pose, so the coming tick moves the body on from the
        // full recorded state and drift does not build up.
        body->setPosition(state->position);
        body->setOrientation(state->rotation);
        body->setLinearVelocity(state->linearVelocity);
        body->setAngularVelocity(state->angularVelocity);
    }
}

int InputLogger::replay()
{
    if (!m_record || !m_kernel)
        return 1;
    int refused = 0;
    // The recorded frames run as the frame loop's do: only a running
    // kernel renders and shows its frames.
    if (m_kernel->getState() == Kernel::KERNEL_INITIALIZED)
        m_kernel->setState(Kernel::KERNEL_RUN);
    // A copy of the list: its references keep the frames alive while the ticks below run game
    // code.
    const std::vector<FrameLogRefPtr> frames = m_record->getFrameLogs();
    for (const FrameLogRefPtr& frame : frames) {
        // What the game asked for while playing holds in the replay too.
        const Kernel::KernelState state = m_kernel->getState();
        // Tested before each frame, so a close requested during one tick stops the replay before
        // the next frame's input is sent.
        if (state == Kernel::KERNEL_CLOSING || state == Kernel::KERNEL_CLOSED)
            break;
        for (const InputStateRefPtr& input : frame->getInputStates())
            if (!sendInput(*input))
                ++refused;
        // Looked up again for each frame and after the input, since either the input or an earlier
        // tick may have changed the level. Restoring after the input also lets the recorded pose
        // win over a move made by a message handler.
        if (quarn::physics::Space* space = activeSpace())
            restoreBodies(*space, *frame);
        // The recorded begin time and step are used instead of the clock, so the game sees the
        // same steps however fast the replay runs. A preUpdate call from here returns at once, as
        // the mode is not recording.
        m_kernel->tick(frame->getBeginTime(), frame->getDeltaTime());
    }
    // The record's end ends the game, as a closed window ends the frame loop.
    if (m_kernel->getState() == Kernel::KERNEL_RUN)
        m_kernel->closeApp();
    if (refused > 0)
        QUARN_LOG(LOG_ERROR) << "Input record: " << refused << " entries could not be replayed" << std::endl;
    // Refused entries do not stop the replay, but a single one makes the result 1. runGameKernel
    // asks the kernel for its own exit code only after a 0.
    return refused > 0 ? 1 : 0;
}

} // namespace quarn::pebblewick::kernel
