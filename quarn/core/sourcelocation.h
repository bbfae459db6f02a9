#pragma once

// The source position that throw and log statements record: this file's path
// relative to the repository (the build maps the prefix away), its line and
// the enclosing function.
#define QUARN_FUNCTION __func__
#define QUARN_SOURCE_POSITION __FILE__, __LINE__, QUARN_FUNCTION
