#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/core/refptr.h"
#include "quarn/core/updateable.h"

namespace quarn::pebblewick {
class Stage;
}

namespace quarn::pebblewick::soundsystem {

// The sounds of one stage, updated with the stage's audio updateables.
class SoundSystem : public quarn::core::RefCounted, public quarn::core::Updateable
{
public:
    explicit SoundSystem(Stage* stage) : m_stage(stage) {}

    void update(double time, double step) override;
    // Stops every sound controller and forgets it.
    void removeAllSoundControllers();

    Stage* getStage() const { return m_stage; }
    quarn::core::Updateable* getUpdateable() { return this; }

private:
    Stage* m_stage;
};

using SoundSystemRefPtr = quarn::core::RefPtr<SoundSystem>;

} // namespace quarn::pebblewick::soundsystem
