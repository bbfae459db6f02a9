#pragma once

#include <string>

namespace quarn::pebblewick::kernel {

// One running game per folder of user files: a lock on the file
// "pebblewick.lock" in that folder, held while the object lives (the system
// drops it when the process ends, however it ends).
class InstanceLock
{
public:
    static constexpr const char* LOCK_FILE = "pebblewick.lock";

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock of the folder; false when another holder has it. Taking
    // the folder already held again succeeds.
    bool acquire(const std::string& folder);
    void release();
    bool isHeld() const { return m_fd >= 0; }
    const std::string& getFolder() const { return m_folder; }

private:
    int m_fd = -1;
    std::string m_folder;
};

} // namespace quarn::pebblewick::kernel
