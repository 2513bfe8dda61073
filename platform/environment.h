// What the environment says about how output may look: the locale's character set and
// the user's wish for no colour. One rule each, for every host.
#pragma once

#include <functional>

namespace orato::platform {

// The value of an environment variable, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The process's own environment.
const char* ProcessEnvironment(const char* name);

// Whether the first of LC_ALL, LC_CTYPE and LANG that is set names a UTF-8 codeset; an
// unset locale is POSIX, ASCII.
bool Utf8Locale(const EnvironmentLookup& env);

// NO_COLOR set and not empty.
bool NoColourWanted(const EnvironmentLookup& env);

}  // namespace orato::platform
