#pragma once

#include <deque>

#include "quarn/logic/message/message.h"

namespace quarn::logic::message {

// First in, first out.
class MessageQueue
{
public:
    virtual ~MessageQueue() = default;
    virtual void push(Message* message) = 0;
    // The oldest message, or null when empty.
    virtual Message* front() const = 0;
    // Drops the oldest; nothing when empty.
    virtual void pop() = 0;
    virtual void clear() = 0;
};

// Holds a reference to each queued message.
class DefaultMessageQueue : public MessageQueue
{
public:
    void push(Message* message) override { m_messages.emplace_back(message); }
    Message* front() const override { return m_messages.empty() ? nullptr : m_messages.front().get(); }
    void pop() override
    {
        if (!m_messages.empty())
            m_messages.pop_front();
    }
    void clear() override
    {
        while (!m_messages.empty())
            pop();
    }
    bool empty() const { return m_messages.empty(); }
    std::size_t size() const { return m_messages.size(); }

private:
    std::deque<MessageRefPtr> m_messages;
};

} // namespace quarn::logic::message
