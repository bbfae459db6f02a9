/*
 * Declares the framework's registration steps, spread over several source files;
 * reflectFramework() runs the others, base types before the types derived from them.
 */
#pragma once

namespace quarn::frameworkreflectors {

void reflectGlobalPropertyMap();
void reflectMaterialBuilder();
void reflectScriptEntity();
void reflectLevel();
void reflectLevelRefPtr();
void reflectHighScore();
void reflectSoundNode();
void reflectAudioDeviceListenerUpdater();
void reflectNodeInputBindings();
void reflectKeyBindings();
void reflectApplication();
void reflectFramework();

} // namespace quarn::frameworkreflectors
