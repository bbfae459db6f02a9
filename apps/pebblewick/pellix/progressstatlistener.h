#pragma once

namespace quarn::pebblewick::persistence {
class PlayerProfile;
}

namespace quarn::pebblewick::pellix {

// Told whenever one of the profile's lifetime statistics changes.
class ProgressStatListener
{
public:
    virtual ~ProgressStatListener() = default;
    virtual void statChanged(int index, int newValue, int oldValue, persistence::PlayerProfile& profile) = 0;
};

} // namespace quarn::pebblewick::pellix
