-- The passes of a level, in the order they draw: the scene, the particles,
-- the pop-up words and effects ("fluff"), the stone highlight, the cut
-- boxes, then the flat overlays (HUD, cutscene bars, fades). Each pass also
-- goes into its slot of the level's render-pass manager, where the game
-- finds it.
local SLOT = {
    scene = 3, particles = 7, fluff = 8, highlight = 9, ortho = 15, scenario = 16, fade = 17,
}

local function passList(level)
    local own = level.levelRenderPass
    if own.multiPassRenderer ~= nil then
        return own.multiPassRenderer.passes
    end
    return own.renderer.passes
end

function initRenderer(level, passes, targets)
    local list = passList(level)
    local camera = level.camera
    local render = quarn.render.passes
    local function add(slot, pass)
        list:add(pass)
        if slot ~= nil then
            passes:registerRenderPass(slot, pass)
        end
    end

    local scene = render.DefaultRenderPass()
    scene.name = "ScenePass"
    scene.camera = camera
    scene.scene = level.scene
    -- Colour, depth and stencil, on the sky's colour.
    scene.clearFlags = 7
    scene.clearColor = quarn.graphics.Color(0.62, 0.74, 0.88, 1.0)
    add(SLOT.scene, scene)

    for _, name in ipairs({ "particles", "fluff" }) do
        local pass = render.DefaultRenderPass()
        pass.name = name
        pass.camera = camera
        pass.scene = quarn.objects.Node()
        add(SLOT[name], pass)
    end

    local highlight = quarn.pebblewick.renderer.StoneHighlightRenderPass()
    highlight.camera = camera
    add(SLOT.highlight, highlight)

    local cutBoxes = quarn.pebblewick.renderer.WorldModelRenderPass()
    cutBoxes.camera = camera
    -- Only the developers look at the cut boxes.
    cutBoxes.enabled = false
    add(nil, cutBoxes)

    for _, name in ipairs({ "ortho", "scenario", "fade" }) do
        local pass = render.OrthogonalRenderPass()
        pass.name = name
        pass.scene = quarn.objects.Node()
        -- The cutscene overlay's camera stands 100 units in front of its
        -- flat scene, whose speech bubbles layer their tails, grounds and
        -- words from 10 units behind to 10 in front: its depth range takes
        -- them all in.
        if name == "scenario" then
            pass.camera.nearPlane = -1000
            pass.camera.farPlane = 1000
        end
        add(SLOT[name], pass)
    end
end
