/*
 * Reads locale and colour settings through the caller's lookup, where null and an empty string
 * both count as unset.
 */
#include "orato/platform/environment.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace orato::platform {

const char* ProcessEnvironment(const char* name) {
  return std::getenv(name);
}

bool Utf8Locale(const EnvironmentLookup& env) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = env(name);
    if (value == nullptr || *value == '\0') continue;
    std::string v(value);
    for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first non-empty variable settles it: LC_ALL=C gives false even when LANG is en_US.UTF-8.
    return v.find("utf-8") != std::string::npos || v.find("utf8") != std::string::npos;
  }
  return false;
}

bool NoColourWanted(const EnvironmentLookup& env) {
  const char* v = env("NO_COLOR");
  return v != nullptr && *v != '\0';
}

}  // namespace orato::platform
