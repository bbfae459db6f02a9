/*
 * Keeps two independent process-wide counters. Increments release and reads acquire, so a thread
 * that sees a new count also sees changes written before it.
 */
#include "quarn/reflect/memberrevision.h"

#include <atomic>

namespace quarn::reflect {

namespace {
std::atomic<unsigned> s_revision{1};
std::atomic<unsigned> s_typeNames{1};
}

unsigned memberRevision() { return s_revision.load(std::memory_order_acquire); }

void noteMemberChange() { s_revision.fetch_add(1, std::memory_order_acq_rel); }

unsigned typeNameRevision() { return s_typeNames.load(std::memory_order_acquire); }

void noteTypeRenamed() { s_typeNames.fetch_add(1, std::memory_order_acq_rel); }

} // namespace quarn::reflect
