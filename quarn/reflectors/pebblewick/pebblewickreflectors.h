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
void reflectAssetsComponent();
void reflectResourceProviders();
void reflectGameResources();
void reflectLanguageTableTestHelper();
quarn::reflect::Type* reflectUpdateableComposite();
quarn::reflect::Type* reflectStage();
quarn::reflect::Type* reflectStageManager();
quarn::reflect::Type* reflectLevelRenderPass();
void reflectStages();
// All of the above, in this order.
void reflectPebblewick();

} // namespace quarn::pebblewickreflectors
