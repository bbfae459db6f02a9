-- The demo's animated title menu. The menu stage builds its logo, intro,
-- credits and options windows; this script adds the background, the main
-- menu with its four buttons and the loading window, puts everything in the
-- stage's scene under a camera centred on the window, steps through the logo
-- and intro screens and slides between the screens when the menu raises one
-- of its four animation requests.
local gui = quarn.gui
local math3 = quarn.math

local SLIDE_SECONDS = 0.4
local LOGO_SECONDS = 2.0
local INTRO_SECONDS = 2.0

-- menuStep: 0 logo, 1 intro text, 2 main menu, 3 options, 4 credits.
local STEP_LOGO, STEP_INTRO, STEP_MAIN, STEP_OPTIONS, STEP_CREDITS = 0, 1, 2, 3, 4

local width, height = 1024, 576
local placed = false
local stepTime = 0.0
local slide = nil

local function texture(key)
    return quarn.assets.ResourceManager.instance():getResource(key)
end

local function place(window, x, y, z)
    window.translation = math3.Vector(x, y, z)
end

local function window(name, w, h, key)
    local made = gui.Window.createWindowWidthStyle(gui.WindowRectangle.NO_BORDER, name, name, w, h)
    local picture = texture(key)
    if picture then
        made.texture = picture
    end
    return made
end

local function button(stage, parent, name, label, handler, y)
    local made = gui.Window.createButtonWidthStyle(gui.WindowRectangle.NO_BORDER, name, label, 240, 40)
    local picture = texture("textures.emptyButton")
    if picture then
        made:setTextures(picture, picture, picture)
    end
    made:bind(quarn.core.Identifier("evtbutton"), gui.GuiManager.createCallAction(stage, handler))
    place(made, 40, y, gui.GuiManager.childZOffset() * 10)
    parent.children:add(made)
    return made
end

local function showMain(stage, shown)
    stage.mainMenu:hide(not shown, true)
end

function initLevel(stage)
    local display = quarn.graphics.Display.instance()
    if display then
        width, height = display.width, display.height
    end
    local depth = gui.GuiManager.childZOffset()

    stage.background = window("Background", width + 1, height + 1, "textures.black")
    place(stage.background, -width / 2, height / 2, 0)

    local main = window("MainMenu", 320, 260, "textures.emptyButton")
    place(main, -160, 100, 20 * depth)
    button(stage, main, "Start", "New game", "startHandler", -20)
    button(stage, main, "Options", "Options", "optionsHandler", -80)
    button(stage, main, "Credits", "Credits", "creditsHandler", -140)
    button(stage, main, "Quit", "Quit", "quitHandler", -200)
    stage.mainMenu = main

    local loading = gui.Window.createWindowWidthStyle(gui.WindowRectangle.NO_BORDER, "Loading", "Loading...", 240, 40)
    place(loading, -120, -height / 2 + 80, 30 * depth)
    stage.loadingMenu = loading

    local scene = stage.scene
    scene.children:add(stage.background)
    scene.children:add(main)
    scene.children:add(loading)
    loading:hide(true, true)
    showMain(stage, not stage.showIntroScreens)
    stage.menuStep = stage.showIntroScreens and STEP_LOGO or STEP_MAIN

    local manager = gui.GuiManager.instance()
    manager.guiScene = scene
    manager.active = true
end

-- A parallel camera whose centre is the window's centre: the menu's
-- full-screen windows sit at (-width/2, height/2).
function initRenderer(stage, passes, targets)
    local camera = stage.camera
    camera.width = width
    camera.height = height
    camera.nearPlane = 1.0
    camera.farPlane = 1000.0
    camera.parallel = true
    camera.translation = math3.Vector(-0.5, -0.5, 500.0)
    gui.GuiManager.instance().guiCamera = camera
end

-- The windows the menu built after the script's initLevel join the scene once.
local function placeMenuWindows(stage)
    local scene = stage.scene
    for _, name in ipairs({ "creditsMenu", "optionsMenu", "logoMenu", "introMenu" }) do
        local built = stage[name]
        if built then
            scene.children:add(built)
        end
    end
    if stage.optionsMenu then
        place(stage.optionsMenu, -width / 2, height / 2, gui.GuiManager.childZOffset())
    end
    if stage.creditsMenu then
        stage.creditsMenu:hide(true, true)
    end
    if not stage.showIntroScreens and stage.logoMenu then
        stage.logoMenu:hide(true, true)
    end
    placed = true
end

-- Moves the main menu sideways over SLIDE_SECONDS, then calls done.
local function startSlide(from, to, done)
    slide = { from = from, to = to, time = 0.0, done = done }
end

local function updateSlide(stage, delta)
    if not slide then
        return
    end
    slide.time = slide.time + delta
    local t = slide.time / SLIDE_SECONDS
    if t > 1.0 then
        t = 1.0
    end
    local main = stage.mainMenu
    local position = main.translation
    place(main, slide.from + (slide.to - slide.from) * t, position.y, position.z)
    if t >= 1.0 then
        local done = slide.done
        slide = nil
        done()
    end
end

local function updateIntro(stage, delta)
    stepTime = stepTime + delta
    if stage.menuStep == STEP_LOGO and stepTime >= LOGO_SECONDS then
        stage.logoMenu:hide(true, true)
        if stage.introMenu then
            stage.introMenu:hide(false, true)
        end
        stage.menuStep = STEP_INTRO
        stepTime = 0.0
    elseif stage.menuStep == STEP_INTRO and stepTime >= INTRO_SECONDS then
        if stage.introMenu then
            stage.introMenu:hide(true, true)
        end
        showMain(stage, true)
        stage.menuStep = STEP_MAIN
    end
end

-- The menu raises the requests and never lowers them: each is lowered here
-- once its animation starts.
local function answerRequests(stage)
    if stage.animateToOptions then
        stage.animateToOptions = false
        startSlide(-160, -width / 2 - 320, function()
            if stage.optionsMenu then
                stage.optionsMenu:hide(false, true)
            end
            stage.menuStep = STEP_OPTIONS
        end)
    elseif stage.animateToCredits then
        stage.animateToCredits = false
        startSlide(-160, -width / 2 - 320, function()
            if stage.creditsMenu then
                stage.creditsMenu:hide(false, true)
            end
            stage.menuStep = STEP_CREDITS
        end)
    elseif stage.animateFromOptionsToMenu or stage.animateFromCreditsToMenu then
        stage.animateFromOptionsToMenu = false
        stage.animateFromCreditsToMenu = false
        if stage.creditsMenu then
            stage.creditsMenu:hide(true, true)
        end
        showMain(stage, true)
        startSlide(-width / 2 - 320, -160, function()
            stage.menuStep = STEP_MAIN
        end)
    end
end

function updateLevel(stage)
    if not placed then
        placeMenuWindows(stage)
    end
    local delta = stage.deltaTime
    if stage.menuStep < STEP_MAIN and stage.logoMenu then
        updateIntro(stage, delta)
        return
    end
    answerRequests(stage)
    updateSlide(stage, delta)
end

function deinitLevel(stage)
    placed = false
    slide = nil
    local manager = gui.GuiManager.instance()
    manager.guiScene = nil
    manager.guiCamera = nil
end
