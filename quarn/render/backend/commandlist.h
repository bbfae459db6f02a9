#pragma once

#include <cstddef>
#include <vector>

#include "quarn/render/backend/command.h"

namespace quarn::render::backend {

// An ordered list of back-end commands that owns what its commands own: the
// testers and visibility sets of CULL commands and the queues of DRAW and
// DRAW_SINGLE commands, deleted when the list is cleared or destroyed.
class CommandList
{
public:
    using Commands = std::vector<Command>;

    CommandList() = default;
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;
    ~CommandList() { clear(); }

    void add(const Command& command) { m_commands.push_back(command); }
    // Deletes the owned objects, then empties the list.
    void clear();

    std::size_t size() const { return m_commands.size(); }
    bool empty() const { return m_commands.empty(); }
    Command& operator[](std::size_t index) { return m_commands[index]; }
    const Command& operator[](std::size_t index) const { return m_commands[index]; }
    Commands::iterator begin() { return m_commands.begin(); }
    Commands::iterator end() { return m_commands.end(); }
    Commands::const_iterator begin() const { return m_commands.begin(); }
    Commands::const_iterator end() const { return m_commands.end(); }
    Commands& commands() { return m_commands; }

private:
    Commands m_commands;
};

} // namespace quarn::render::backend
