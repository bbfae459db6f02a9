-- Called by the render settings on the running level when the quality
-- preset changes. The demo's passes have neither edge smoothing nor depth
-- of field to switch.
function changeFXAASetting(level, enabled, targets)
end

function changeDOFSetting(level, enabled, targets)
end
