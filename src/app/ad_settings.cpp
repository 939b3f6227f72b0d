// Where the ad networks' keys come from.
#include "app/ad_settings.h"

#include <cctype>

#include "app/config.h"
#include "engine/log.h"

namespace app {

namespace {

// 24 lower-case hexadecimal digits.
bool isAppId(const std::string& s) {
  if (s.size() != 24) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// 86 letters, digits, '-' and '_'.
bool isSdkKey(const std::string& s) {
  if (s.size() != 86) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

nlohmann::json readSettingsFile(const eng::Documents& docs) {
  eng::FileRead r = docs.load(kAdSettingsFile);
  // A missing file is not logged, unlike the failures below; each gives an empty object, in which
  // pick finds no entry.
  if (r.state == eng::FileState::Missing) return nlohmann::json::object();
  if (r.state == eng::FileState::Unreadable) {
    eng::console().line(std::string("ads: cannot read ") + kAdSettingsFile + " (" + r.why +
                        "); using the built-in keys");
    return nlohmann::json::object();
  }
  auto parsed = eng::parseJsonLimited(r.content);
  // pick looks entries up by name, so an array is turned away even when it is valid JSON.
  if (!parsed.is_object()) {
    eng::console().line(std::string("ads: ") + kAdSettingsFile +
                        " is not a JSON object; using the built-in keys");
    return nlohmann::json::object();
  }
  return parsed;
}

// One key's places to look and its check. The pointers are borrowed and must stay valid through
// the pick call.
struct Source {
  const char* var;
  const char* entry;
  const char* builtIn;
  bool (*valid)(const std::string&);
};

// The first source present decides, even when its value is bad: an environment variable set to an
// empty string has size 0, fails the check and gives the built-in value, and the file's entry is
// not looked at.
std::string pick(const Source& src, const nlohmann::json& file, const EnvLookup& env) {
  std::string value, from;
  // Calling an empty std::function would throw, so an empty env counts as no variable set.
  if (const char* v = env ? env(src.var) : nullptr) {
    value = v;
    from = src.var;
  } else if (auto it = file.find(src.entry); it != file.end()) {
    if (!it->is_string()) {
      eng::console().line(std::string("ads: ") + kAdSettingsFile + " " + src.entry +
                          " is not a text; using the built-in value");
      return src.builtIn;
    }
    value = it->get<std::string>();
    from = std::string(kAdSettingsFile) + " " + src.entry;
  } else {
    return src.builtIn;
  }
  if (!src.valid(value)) {
    // Not even a masked value here: a mistyped key is still mostly the key.
    eng::console().line("ads: " + from + " is not in the network's form; using the built-in value");
    return src.builtIn;
  }
  return value;
}

}  // namespace

AdKeys loadAdKeys(const eng::Documents& docs, const EnvLookup& env) {
  nlohmann::json file = readSettingsFile(docs);
  // A named local keeps the c_str() pointer valid until pick has returned.
  const std::string builtInKey(config::kPrimarySdkKey);
  // The order must follow AdKeys' fields: both app ids are strings with the same check, so a swap
  // would still compile.
  return {
      pick({kPrimarySdkKeyVar, "primarySdkKey", builtInKey.c_str(), isSdkKey}, file, env),
      pick({kFallbackAppIdAndroidVar, "fallbackAppIdAndroid", config::kFallbackAppIdAndroid, isAppId}, file,
           env),
      pick({kFallbackAppIdOtherVar, "fallbackAppIdOther", config::kFallbackAppIdOther, isAppId}, file, env)};
}

}  // namespace app
