#pragma once

#include "quarn/core/refcounted.h"
#include "quarn/logic/message/messagetopicsubscriber.h"

namespace quarn::pebblewick::kernel {

// Closes the current kernel on Alt+F4, which the window system does not do
// for a window it does not manage.
class CloseInputController : public quarn::logic::message::MessageTopicSubscriber, public quarn::core::RefCounted
{
public:
    // The key table's code of F4.
    static constexpr int KEY_F4 = 285;

    CloseInputController();
    void receive(quarn::logic::message::Message* message) override;
};

using CloseInputControllerRefPtr = quarn::core::RefPtr<CloseInputController>;

} // namespace quarn::pebblewick::kernel
