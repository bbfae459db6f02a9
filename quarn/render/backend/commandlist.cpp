/*
 * Frees what the commands own, going by their type; a visibility set is deleted only through its
 * CULL command, because prepareCommands copies the same pointer into later commands.
 */
#include "quarn/render/backend/commandlist.h"

#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"

namespace quarn::render::backend {

void CommandList::clear()
{
    for (const Command& command : m_commands) {
        if (command.type == CULL) {
            delete command.tester();
            delete command.visibilitySet();
        } else if (command.type == DRAW || command.type == DRAW_SINGLE) {
            delete command.queue();
        }
    }
    m_commands.clear();
}

} // namespace quarn::render::backend
