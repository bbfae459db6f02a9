#pragma once

namespace quarn::reflect {
class Type;
}

// The registrations of the core classes. Each registers one class under its
// fixed name (scripts, files and tools rely on these names) and returns its
// type; the start-up list runs them once, in the order declared here.
namespace quarn::corereflectors {

quarn::reflect::Type* reflectAssert();
quarn::reflect::Type* reflectBuffer();
quarn::reflect::Type* reflectBufferBase();
quarn::reflect::Type* reflectControllable();
quarn::reflect::Type* reflectController();
quarn::reflect::Type* reflectDumpable();
quarn::reflect::Type* reflectIdentifier();
quarn::reflect::Type* reflectLogger();
quarn::reflect::Type* reflectLoggerVerbosity();
quarn::reflect::Type* reflectNamed();
quarn::reflect::Type* reflectShell();
quarn::reflect::Type* reflectPacemaker();
quarn::reflect::Type* reflectRefCounted();
quarn::reflect::Type* reflectProfiler();
quarn::reflect::Type* reflectTimer();
quarn::reflect::Type* reflectUpdateable();

// The platform layer's two types.
quarn::reflect::Type* reflectLibrary();
quarn::reflect::Type* reflectPlatform();

// All of the above, in order.
void reflectCore();

} // namespace quarn::corereflectors
