#pragma once

#include <ostream>

#include "quarn/render/backend/commandlist.h"

namespace quarn::graphics {
class Display;
}
namespace quarn::objects {
class Node;
}

// Preparing, running and printing command lists, and the builders passes
// compile with.
namespace quarn::render::backend {

// Fills the gaps: a command without target takes the previous command's
// (the first command and a SWITCH_TARGET take the display's frame buffer),
// a command without visibility set the previous command's. Then drops the
// clears with no flags.
void prepareCommands(quarn::graphics::Display& display, CommandList& commands);
// Runs the list between the display's begin and end of scene; the end also
// runs after an exception. The last command's target is unbound.
void executeCommands(const CommandList& commands, quarn::graphics::Display& display);
void executeCommand(const Command& command, quarn::graphics::Display& display);
// One line per command (a SWITCH_TARGET adds its target's dump).
void dumpCommands(std::ostream& out, const CommandList& commands);

// A CULL command with a new scene-graph tester over the scene and a new
// visibility set.
void addCullCommand(CommandList& commands, quarn::objects::Node* scene, quarn::objects::Camera* camera);
// A CULL command with the given tester (the list takes it) and a new set.
void addCullCommand(CommandList& commands, quarn::scene::VisibilityTester* tester, quarn::objects::Camera* camera);
// CULL (the tester given, else a scene-graph tester over the scene), a full
// VIEWPORT and a DRAW through the queue given, else a new default queue.
void addCullAndDrawCommands(quarn::scene::VisibilityTester* tester, CommandList& commands,
                            quarn::objects::Camera* camera, quarn::objects::Node* scene, RenderQueue* queue);
// The same without frustum test: every drawable node counts as visible.
void addDrawAllCommands(CommandList& commands, quarn::objects::Camera* camera, quarn::objects::Node* scene,
                        RenderQueue* queue);

} // namespace quarn::render::backend
