/*
 * Turns a list of recorded commands into calls on the display, the render targets and the queues.
 * Builders append commands with gaps, prepareCommands fills in targets and visibility sets by
 * passing them down the list, and executeCommands then runs the commands in order. A CULL command
 * writes its visibility set and later commands read that same object, so preparation has to come
 * before execution and CULL before the DRAW that uses it. Culling and drawing commands that lack
 * an operand they need are skipped without an error.
 */
#include "quarn/render/backend/commands.h"

#include <algorithm>
#include <typeinfo>

#include "quarn/graphics/display.h"
#include "quarn/graphics/rendertarget.h"
#include "quarn/graphics/texturerendertarget.h"
#include "quarn/math/frustum.h"
#include "quarn/objects/camera.h"
#include "quarn/objects/visual.h"
#include "quarn/reflect/typeinfoptr.h"
#include "quarn/render/displayscopes.h"
#include "quarn/render/renderpass.h"
#include "quarn/render/renderqueue.h"
#include "quarn/scene/visibilityset.h"
#include "quarn/scene/visibilitytester.h"

namespace quarn::render::backend {

using quarn::graphics::Display;
using quarn::graphics::Viewport;
using quarn::math::Matrix;

namespace {

void cull(const Command& command)
{
    quarn::objects::Camera* camera = command.camera();
    quarn::scene::VisibilityTester* tester = command.tester();
    quarn::scene::VisibilitySet* set = command.visibilitySet();
    if (!camera || !tester || !set)
        return;
    const Matrix& projection = camera->projectionMatrix();
    const Matrix& view = camera->viewMatrix();
    // The set is filled in place; DRAW and CALLBACK commands that inherited its pointer see the
    // result.
    tester->test(quarn::math::Frustum(view, projection), *set);
}

void draw(const Command& command, Display& display)
{
    quarn::objects::Camera* camera = command.camera();
    RenderQueue* queue = command.queue();
    const quarn::scene::VisibilitySet* set = command.visibilitySet();
    // A DRAW from the builders has no set until the list is prepared and would stop here.
    if (!camera || !queue || !set)
        return;
    MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, camera->projectionMatrix());
    display.loadMatrix(Display::MATRIX_MODELVIEW, camera->viewMatrix());
    renderVisibleNodes(*camera, *queue, *set);
}

void drawSingle(const Command& command, Display& display)
{
    RenderQueue* queue = command.queue();
    quarn::objects::Visual* visual = command.visual();
    const Matrix* projection = command.projectionMatrix();
    const Matrix* modelView = command.modelViewMatrix();
    if (!queue || !visual || !projection || !modelView)
        return;
    MatrixScope matrices(display, {Display::MATRIX_PROJECTION, Display::MATRIX_MODELVIEW});
    display.loadMatrix(Display::MATRIX_PROJECTION, *projection);
    display.loadMatrix(Display::MATRIX_MODELVIEW, *modelView);
    queue->setProjectionMatrix(*projection);
    queue->setModelViewMatrix(*modelView);
    // The queue gets the matrices as well as the display, with the product in the order projection
    // times model-view, and all of it before the visual is enqueued.
    queue->setModelViewProjectionMatrix(projection->multiply(*modelView));
    RenderRequest request;
    request.projectionMatrix = projection;
    request.modelViewMatrix = modelView;
    queue->enqueue(*visual, request);
    // Flushing at once keeps the request and its borrowed matrix pointers within this call.
    queue->flush(request);
}

// Looks for a size in order: the target's own viewport if it has an area, then the texture size,
// then the display.
Viewport wholeTarget(const quarn::graphics::RenderTarget* target, const Display& display)
{
    if (target) {
        const Viewport& own = target->getViewport();
        // The product is taken in 64 bits, since 65536 by 65536 would overflow 32.
        if (std::int64_t(own.width) * own.height > 0)
            return own;
        if (target->hasOwnSize()) {
            if (const auto* textures = dynamic_cast<const quarn::graphics::TextureRenderTarget*>(target))
                return Viewport(0, 0, std::int32_t(textures->width()), std::int32_t(textures->height()));
        }
    }
    return Viewport(0, 0, std::int32_t(display.width()), std::int32_t(display.height()));
}

void viewport(const Command& command, Display& display)
{
    const auto width = std::int32_t(command.word(3).asInteger());
    if (width > 0) {
        display.setViewport(Viewport(std::int32_t(command.word(1).asInteger()), std::int32_t(command.word(2).asInteger()),
                                     width, std::int32_t(command.word(4).asInteger())));
        return;
    }
    // The target here is normally the one prepareCommands filled in, so a full viewport follows
    // the target of the commands before it.
    display.setViewport(wholeTarget(command.renderTarget(), display));
}

template <class T> std::string className(const T& object)
{
    // Through a reference to a polymorphic object, typeid yields the class of the actual object,
    // so a derived callback prints under its own name.
    return quarn::reflect::demangle(typeid(object));
}

} // namespace

void prepareCommands(Display& display, CommandList& commands)
{
    quarn::graphics::RenderTarget* frameBuffer = display.getFrameBuffer();
    for (std::size_t i = 0; i < commands.size(); ++i) {
        Command& command = commands[i];
        if (!command.renderTarget()) {
            // With targets T, none, none on CLEAR_TARGET, DRAW and SWITCH_TARGET, the DRAW takes T
            // and the SWITCH_TARGET goes back to the frame buffer. Going forward matters, as the
            // previous command is already filled in.
            const bool fresh = i == 0 || command.type == SWITCH_TARGET;
            command.setRenderTarget(fresh ? frameBuffer : commands[i - 1].renderTarget());
        }
        if (!command.visibilitySet() && i > 0)
            command.setVisibilitySet(commands[i - 1].visibilitySet());
    }
    auto& list = commands.commands();
    // Erased only after the filling, so that a clear without flags can still hand its target and
    // set to the next command. A clear owns no objects, so nothing needs deleting.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Command& c) { return c.type == CLEAR_TARGET && c.clearFlags() == 0; }),
               list.end());
}

void executeCommand(const Command& command, Display& display)
{
    switch (command.type) {
    case CULL:
        cull(command);
        break;
    case DRAW:
        draw(command, display);
        break;
    case DRAW_SINGLE:
        drawSingle(command, display);
        break;
    case CLEAR_TARGET:
        if (quarn::graphics::RenderTarget* target = command.renderTarget())
            target->clear(command.clearFlags(), command.clearColor(), command.clearDepth());
        break;
    case SWITCH_TARGET:
        if (quarn::graphics::RenderTarget* target = command.renderTarget())
            target->bind();
        break;
    case VIEWPORT:
        viewport(command, display);
        break;
    case CALLBACK:
        if (RenderCallback* callback = command.renderCallback())
            callback->run(command);
        break;
    }
}

void executeCommands(const CommandList& commands, Display& display)
{
    SceneScope scene(display);
    for (const Command& command : commands)
        executeCommand(command, display);
    // The target is unbound while the scene scope is still open; the scope closes on return.
    if (!commands.empty())
        if (quarn::graphics::RenderTarget* target = commands[commands.size() - 1].renderTarget())
            target->unbind();
}

void dumpCommands(std::ostream& out, const CommandList& commands)
{
    for (const Command& command : commands) {
        switch (command.type) {
        case CULL: {
            const quarn::objects::Camera* camera = command.camera();
            out << "- CULL: camera='" << (camera ? camera->getName() : std::string()) << "'\n";
            break;
        }
        case DRAW:
            out << "- DRAW\n";
            break;
        case DRAW_SINGLE: {
            const quarn::objects::Visual* visual = command.visual();
            out << "- DRAW_SINGLE: visual='" << (visual ? visual->getName() : std::string()) << "' ("
                << (visual ? className(*visual) : std::string()) << ")\n";
            break;
        }
        case CLEAR_TARGET:
            // Hex is sticky on a stream, so dec has to be restored or the viewport numbers after
            // it would print in hex.
            out << "- CLEAR_TARGET: flags=" << std::hex << command.clearFlags() << ", color=" << command.packedColor()
                << std::dec << '\n';
            break;
        case SWITCH_TARGET:
            out << "- SWITCH_TARGET: \n";
            if (const quarn::graphics::RenderTarget* target = command.renderTarget())
                target->dump(out);
            break;
        case VIEWPORT: {
            const std::int64_t width = command.word(3).asInteger();
            out << "- VIEWPORT: ";
            if (width < 1)
                out << "full\n";
            else
                out << command.word(1).asInteger() << '/' << command.word(2).asInteger() << " -> " << width << '/'
                    << command.word(4).asInteger() << '\n';
            break;
        }
        case CALLBACK: {
            const RenderCallback* callback = command.renderCallback();
            out << "- CALLBACK: " << (callback ? className(*callback) : std::string()) << '\n';
            break;
        }
        }
    }
}

void addCullCommand(CommandList& commands, quarn::objects::Node* scene, quarn::objects::Camera* camera)
{
    addCullCommand(commands, new quarn::scene::SceneGraphVisibilityTester(scene), camera);
}

void addCullCommand(CommandList& commands, quarn::scene::VisibilityTester* tester, quarn::objects::Camera* camera)
{
    // The list deletes both the tester and the new set, so a tester must not be shared between
    // CULL commands.
    commands.add(Command::cull(camera, tester, new quarn::scene::VisibilitySet));
}

void addCullAndDrawCommands(quarn::scene::VisibilityTester* tester, CommandList& commands,
                            quarn::objects::Camera* camera, quarn::objects::Node* scene, RenderQueue* queue)
{
    if (!tester)
        tester = new quarn::scene::SceneGraphVisibilityTester(scene);
    addCullCommand(commands, tester, camera);
    commands.add(Command::viewport(0, 0, -1, -1));
    // The DRAW gets no set here; it inherits the CULL's through the VIEWPORT in between when the
    // list is prepared. The list also deletes the queue, so one queue must not go into two DRAW
    // commands.
    commands.add(Command::draw(queue ? queue : RenderQueue::defaultQueue(), camera));
}

void addDrawAllCommands(CommandList& commands, quarn::objects::Camera* camera, quarn::objects::Node* scene,
                        RenderQueue* queue)
{
    addCullAndDrawCommands(new quarn::scene::DummyVisibilityTester(scene), commands, camera, scene, queue);
}

} // namespace quarn::render::backend
