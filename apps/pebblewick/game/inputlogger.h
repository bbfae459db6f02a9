#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>

#include "apps/pebblewick/kernel/component.h"
#include "apps/pebblewick/kernel/kernelhook.h"
#include "apps/pebblewick/kernel/record.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::physics {
class Space;
}

namespace quarn::pebblewick::kernel {

// Records a play and replays it. Recording keeps, per frame, the time and
// step, every keyboard and mouse message and every dynamic body of the
// active level that moved or turned; the record is saved when the kernel
// shuts down. Replay drives the kernel from the record instead of the frame
// loop. The mode and file come from the record settings; the file is one
// name below the user data folder.
class InputLogger : public Component, public KernelHook, public quarn::logic::message::MessageTopicSubscriber
{
public:
    enum Mode { MODE_OFF = 0, MODE_RECORD = 1, MODE_PLAY = 2 };

    // Mode and file from the record settings.
    InputLogger();
    InputLogger(Mode mode, const std::string& fileName);
    ~InputLogger() override;

    // ---- component ----
    bool initImpl(Kernel& kernel) override;
    void shutdownImpl(Kernel& kernel) override;

    // ---- kernel hook: only the pre-update does anything ----
    void onClose() override {}
    void update(double, double) override {}
    void render(double, double) override {}
    void preUpdate(double time, double step) override;
    void endFrame(double, double) override {}

    // ---- subscriber ----
    void receive(quarn::logic::message::Message* message) override;

    // Writes the record below the user data folder, through a temporary file.
    void save();
    // Reads the record file; throws when it cannot be read or holds no record.
    void load();
    // Runs every recorded frame through the kernel's tick until the kernel
    // closes; the kernel runs (renders and shows its frames) meanwhile and
    // is closed when the record ends. 0 when every recorded entry could be replayed, 1 when some
    // were refused (a message type that is no input type, a state without
    // its key or mouse state).
    int replay();

    // The record file's path; throws when the file name is not one plain name.
    std::string getPath() const;
    Mode getMode() const { return m_mode; }
    const RecordRefPtr& getRecord() const { return m_record; }
    void setRecord(const RecordRefPtr& record) { m_record = record; }

    // The record a stream holds; throws when it holds none.
    static RecordRefPtr readRecord(std::istream& in);
    // Appends the state of every dynamic body of the space that moved or
    // turned since its last recorded state.
    void recordBodies(quarn::physics::Space& space, FrameLog& frameLog);
    // Puts the recorded bodies back; a state whose body is gone is skipped.
    static void restoreBodies(quarn::physics::Space& space, const FrameLog& frameLog);

private:
    quarn::physics::Space* activeSpace() const;
    // False when the state was refused.
    bool sendInput(const InputState& state) const;

    Mode m_mode;
    std::string m_fileName;
    Kernel* m_kernel = nullptr;
    std::map<std::int32_t, RecordedBodyState> m_lastBodyStates;
    RecordRefPtr m_record;
    FrameLogRefPtr m_currentFrameLog;
};

} // namespace quarn::pebblewick::kernel
