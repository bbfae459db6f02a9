#pragma once

#include <string>

#include "apps/pebblewick/scenario/bubblefragment.h"
#include "quarn/audio/sound.h"

namespace quarn::pebblewick {

// A sound attached to a bubble row: hidden, of no size, and silent unless
// the row is revealed step by step.
class SoundFragment : public BubbleFragment
{
public:
    explicit SoundFragment(const std::string& key);
    ~SoundFragment() override;

    float width() const override { return 0.0f; }
    float height() const override { return 0.0f; }
    bool isComplete() const override { return !isHidden(); }
    void showNext() override;

    quarn::audio::Sound* getSound() const { return m_sound.get(); }

private:
    quarn::core::RefPtr<quarn::audio::Sound> m_sound;
};

} // namespace quarn::pebblewick
