-- The creature's entity script for the tests: every state in its place,
-- and the first one named by the creature's script parameter.
function init(dottie)
end

function apply(dottie)
  local D = quarn.pebblewick.Dottie
  local S = quarn.pebblewick.dottie
  dottie:createState(D.STATE_IDLE, S.DottieIdleState(dottie))
  dottie:createState(D.STATE_COVER, S.DottieCoverState(dottie))
  dottie:createState(D.STATE_THROW, S.DottieThrowState(dottie))
  dottie:createState(D.STATE_WATCH, S.DottieWatchState(dottie))
  dottie:createState(D.STATE_DISABLED, S.DottieDisabledState(dottie))
  dottie:createState(D.STATE_WALK, S.DottieWalkState(dottie))
  dottie:createState(D.STATE_FLEE, S.DottieFleeState(dottie))
  dottie:createState(D.STATE_APPEAR, S.DottieAppearState(dottie))
  dottie:createState(D.STATE_JUMPINHOLE, S.DottieJumpInHoleState(dottie))
  dottie:createState(D.STATE_JUMPDEAD, S.DottieJumpDeadState(dottie))
  dottie:createState(D.STATE_WALKWAYPOINT, S.DottieWalkWaypointState(dottie))
  dottie:createState(D.STATE_CUTSCENE, S.DottieCutsceneState(dottie))
  local first = {
    idle = D.STATE_IDLE, watch = D.STATE_WATCH, throw = D.STATE_THROW, cover = D.STATE_COVER,
    walk = D.STATE_WALK, flee = D.STATE_FLEE, waypoint = D.STATE_WALKWAYPOINT, cutscene = D.STATE_CUTSCENE,
  }
  dottie:switchStateByFlag(first[dottie.scriptParameter] or D.STATE_IDLE)
end
