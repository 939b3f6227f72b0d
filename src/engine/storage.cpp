// Documents folder files and the JSON key-value store.
#include "storage.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <SDL.h>

#include "log.h"

namespace eng {

namespace fs = std::filesystem;

std::string Documents::defaultDir(const std::string& appName) {
  // SDL's per-user data folder: $XDG_DATA_HOME/fennowick/<app>, else ~/.local/share/...
  if (char* pref = SDL_GetPrefPath("fennowick", appName.c_str())) {
    std::string dir = pref;
    SDL_free(pref);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
  }
  return appName + "-data";
}

Documents::Documents(std::string dir, const std::string& appName)
    : dir_(dir.empty() ? defaultDir(appName) : std::move(dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) console().line("documents: cannot create " + dir_ + ": " + ec.message());
}

std::string Documents::path(const std::string& name) const { return dir_ + "/" + name; }

bool Documents::readable(const std::string& name) const {
  std::error_code ec;
  if (fs::is_directory(path(name), ec)) return false;
  std::ifstream in(path(name), std::ios::binary);
  return in.is_open();
}

std::optional<std::string> Documents::read(const std::string& name) const {
  std::error_code ec;
  if (fs::is_directory(path(name), ec)) return std::nullopt;
  std::ifstream in(path(name), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Documents::write(const std::string& name, const std::string& content) const {
  std::string target = path(name);
  std::string tmp = target + ".tmp";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
      console().line("documents: cannot write " + target);
      return false;
    }
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      console().line("documents: cannot write " + target);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    console().line("documents: cannot replace " + target);
    return false;
  }
  return true;
}

bool Documents::rename(const std::string& from, const std::string& to) const {
  std::error_code ec;
  fs::rename(path(from), path(to), ec);
  return !ec;
}

bool Documents::remove(const std::string& name) const {
  std::error_code ec;
  return fs::remove(path(name), ec);
}

KeyValueStore::KeyValueStore(const Documents& docs, std::string file, const nlohmann::json& defaults)
    : docs_(docs), file_(std::move(file)) {
  bool dirty = false;
  if (auto text = docs_.read(file_)) {
    auto parsed = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_object()) {
      data_ = std::move(parsed);
    } else {
      keptAside_ = file_ + ".invalid";
      docs_.rename(file_, keptAside_);
      console().line("store: " + file_ + " is not a JSON object; kept aside as " + keptAside_);
      dirty = true;
    }
  } else {
    dirty = true;  // first run: the defaults are written at once
  }
  for (auto& [key, value] : defaults.items()) {
    auto it = data_.find(key);
    bool sameType =
        it != data_.end() && (it->type() == value.type() || (it->is_number() && value.is_number()));
    if (!sameType) {
      data_[key] = value;
      dirty = true;
    }
  }
  if (dirty) save();
}

double KeyValueStore::number(const std::string& key, double fallback) const {
  auto it = data_.find(key);
  if (it == data_.end() || !it->is_number()) return fallback;
  return it->get<double>();
}

void KeyValueStore::set(const std::string& key, const nlohmann::json& value) {
  data_[key] = value;
  save();
}

void KeyValueStore::save() {
  ++writes_;
  docs_.write(file_, data_.dump());
}

std::optional<int> parseWholeNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  size_t digitsFrom = text[0] == '-' ? 1 : 0;
  if (digitsFrom == text.size()) return std::nullopt;
  for (size_t i = digitsFrom; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace eng
