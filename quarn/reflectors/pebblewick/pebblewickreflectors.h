#pragma once

namespace quarn::reflect {
class Type;
}

namespace quarn::pebblewickreflectors {

quarn::reflect::Type* reflectKernel();
quarn::reflect::Type* reflectSettingsRegistry();
quarn::reflect::Type* reflectSettings();
quarn::reflect::Type* reflectRenderPassManager();
quarn::reflect::Type* reflectRenderTargetManager();
quarn::reflect::Type* reflectUniformManager();
quarn::reflect::Type* reflectLevelOfDetail();
void reflectAssetsComponent();
void reflectResourceProviders();
void reflectGameResources();
void reflectLanguageTableTestHelper();
quarn::reflect::Type* reflectUpdateableComposite();
quarn::reflect::Type* reflectStage();
quarn::reflect::Type* reflectStageManager();
quarn::reflect::Type* reflectLevelRenderPass();
void reflectStages();
// The game's render passes, the stage baker, and the passes' view of the level.
void reflectGamePasses();
quarn::reflect::Type* reflectLevel();
// The level, and the stage manager's way to continue from a save point.
void reflectLevels();
quarn::reflect::Type* reflectSoundSystem();
quarn::reflect::Type* reflectSoundController();
quarn::reflect::Type* reflectRadio();
quarn::reflect::Type* reflectDefaultMaterial();
quarn::reflect::Type* reflectScriptMaterial();
quarn::reflect::Type* reflectScenario();
quarn::reflect::Type* reflectGuiIntegration();
quarn::reflect::Type* reflectShowPropertyPanelAction();
quarn::reflect::Type* reflectHatchMaterial();
quarn::reflect::Type* reflectLODMaterial();
quarn::reflect::Type* reflectLayeredSkyboxMaterial();
quarn::reflect::Type* reflectPellixMaterial();
quarn::reflect::Type* reflectBillboardController();
// The level, sky and character materials and the billboard controller.
void reflectVisuals();
// The sound system, the game materials and the cutscene director.
void reflectPresentation();
quarn::reflect::Type* reflectCameraShakeController();
quarn::reflect::Type* reflectFacialAnimationFrame();
quarn::reflect::Type* reflectFacialAnimation();
quarn::reflect::Type* reflectFacialAnimationController();
// The camera shake and the facial animation types.
void reflectEffects();
quarn::reflect::Type* reflectEntity();
quarn::reflect::Type* reflectWorldModel();
quarn::reflect::Type* reflectTriggerHandler();
quarn::reflect::Type* reflectTrigger();
quarn::reflect::Type* reflectScriptTrigger();
quarn::reflect::Type* reflectScriptEntity();
quarn::reflect::Type* reflectGenericEntity();
quarn::reflect::Type* reflectStatical();
quarn::reflect::Type* reflectShadowGhostObject();
quarn::reflect::Type* reflectCutSceneCamera();
quarn::reflect::Type* reflectCrystal();
quarn::reflect::Type* reflectCutBox();
quarn::reflect::Type* reflectStoneBox();
quarn::reflect::Type* reflectRope();
// The crystals, cut boxes, stone boxes and ropes.
void reflectCrystals();
quarn::reflect::Type* reflectActorController();
quarn::reflect::Type* reflectActorState();
quarn::reflect::Type* reflectActor();
quarn::reflect::Type* reflectBuggy();
quarn::reflect::Type* reflectActorCharacterController();
quarn::reflect::Type* reflectActorEffectController();
quarn::reflect::Type* reflectActorAnimationController();
// The actor framework: actors, their states and controllers.
void reflectActors();
// The world model and its entities, the crystals' classes among them.
void reflectWorld();
quarn::reflect::Type* reflectScenarioActor();
// The cutscene speakers, and their way to their nodes in the world.
void reflectScenarioActors();
// Speech bubbles, and the radio's count of the player's tapes.
quarn::reflect::Type* reflectBubble();
void reflectBubbles();
// The root object of a level cache file.
quarn::reflect::Type* reflectLevelSerialization();
quarn::reflect::Type* reflectNavigation();
quarn::reflect::Type* reflectWaypoint();
quarn::reflect::Type* reflectParticleSystemEntity();
quarn::reflect::Type* reflectCloud();
quarn::reflect::Type* reflectStamp();
quarn::reflect::Type* reflectVegetation();
// Navigation, waypoints, particle-system entities, clouds and vegetation.
void reflectNavigationAndDecoration();
quarn::reflect::Type* reflectItems();
quarn::reflect::Type* reflectPlayerProgress();
quarn::reflect::Type* reflectPersistentSavePoint();
quarn::reflect::Type* reflectPlayerProfile();
quarn::reflect::Type* reflectPersistenceComponent();
// The player profile, its save point and progress, and the component that keeps it.
void reflectProfile();
// The player's HUD and its components.
void reflectHud();
quarn::reflect::Type* reflectLevelScreen();
quarn::reflect::Type* reflectLevelEndScreen();
// The screens shown around a level.
void reflectLevelScreens();
// The retro levels and their collection, the credits, cutscenes and the intro.
void reflectPresentationStages();
quarn::reflect::Type* reflectMannerOfDeath();
quarn::reflect::Type* reflectPellix();
quarn::reflect::Type* reflectPellixState();
void reflectPlayerStrategies();
// The player: its states, their strategies and the player entity.
void reflectPlayer();
// The dead state, by name.
quarn::reflect::Type* reflectDeadState();
quarn::reflect::Type* reflectCameraController();
// The player's camera and input controllers.
void reflectPlayerControls();
quarn::reflect::Type* reflectBuoy();
quarn::reflect::Type* reflectHelpingArrowCondition();
quarn::reflect::Type* reflectMovementCondition();
quarn::reflect::Type* reflectCutCondition();
quarn::reflect::Type* reflectHelpingArrow();
// The buoys and the helping arrows with their conditions.
void reflectBuoys();
quarn::reflect::Type* reflectSavePoint();
quarn::reflect::Type* reflectSaveMonkey();
quarn::reflect::Type* reflectItem();
quarn::reflect::Type* reflectTape();
quarn::reflect::Type* reflectBoringStone();
// The save points, save monkeys and pick-ups of a level.
void reflectLevelObjects();
quarn::reflect::Type* reflectStoneStates();
quarn::reflect::Type* reflectStoneControllers();
quarn::reflect::Type* reflectBehavior();
quarn::reflect::Type* reflectGhormBehaviors();
// The stone states and controllers, and the antagonist's behaviours.
void reflectStones();
quarn::reflect::Type* reflectDottieHole();
quarn::reflect::Type* reflectDottie();
void reflectDottieStates();
quarn::reflect::Type* reflectDottieSpawn();
// The creature, its states, holes and spawns.
void reflectCreatures();
quarn::reflect::Type* reflectGhormPortal();
quarn::reflect::Type* reflectGhormStates();
quarn::reflect::Type* reflectGhormAnimationController();
quarn::reflect::Type* reflectGhorm();
// The antagonist, its states, look and portals.
void reflectGhormTypes();
quarn::reflect::Type* reflectPlayerAnimationController();
// The player's animation controller.
void reflectPlayerAnimation();
quarn::reflect::Type* reflectPlayerEffectController();
// The player's effect controller.
void reflectPlayerEffects();
// Levels without a fresh cache are built from their Maya scene.
void reflectMayaLevel();
// The input recorder's record, frame, input and body types.
void reflectInputLogger();
// All of the above, in this order.
void reflectPebblewick();

quarn::reflect::Type* reflectWorldTime();
quarn::reflect::Type* reflectPebblewickChoiceSelection();
quarn::reflect::Type* reflectStartDialog();
// The clock value, the game's choice list and the start dialog.
void reflectStartDialogTypes();
quarn::reflect::Type* reflectBaseMenu();
quarn::reflect::Type* reflectMainMenu();
quarn::reflect::Type* reflectTeam();
// The menu stages and their screens.
void reflectMenus();
quarn::reflect::Type* reflectIngameMenu();
quarn::reflect::Type* reflectGainments();
quarn::reflect::Type* reflectPossessions();
quarn::reflect::Type* reflectSelectLevel();
// The pause menu and the board screens; installs the in-game menu opener.
void reflectBoards();

quarn::reflect::Type* reflectControls();
quarn::reflect::Type* reflectOptions();
quarn::reflect::Type* reflectScriptedMenu();
// The controls and options screens and the demo's scripted menu.
void reflectOptionsScreens();

} // namespace quarn::pebblewickreflectors
