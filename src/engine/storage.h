// The app's documents folder and the persisted key-value store kept in it.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

// Files in one folder. Every write replaces the whole file by writing a temporary
// file beside it and renaming it over the old one, so a crash never leaves a torn
// file. Nothing here throws.
class Documents {
 public:
  // An empty dir means SDL's per-user data folder ($XDG_DATA_HOME/fennowick/<app>,
  // else ~/.local/share/fennowick/<app>). The folder is created when missing.
  Documents(std::string dir, const std::string& appName);

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;
  // True when the file exists and opens for reading.
  bool readable(const std::string& name) const;
  std::optional<std::string> read(const std::string& name) const;
  bool write(const std::string& name, const std::string& content) const;
  bool rename(const std::string& from, const std::string& to) const;
  bool remove(const std::string& name) const;

  static std::string defaultDir(const std::string& appName);

 private:
  std::string dir_;
};

// One JSON object in one file, written whole on every change.
//
// Opening: a missing file starts from the defaults and is written at once. A file
// that is not a JSON object is kept aside (renamed to "<file>.invalid") and the store
// starts from the defaults. A stored value whose type differs from its default's (a
// text where a number belongs) counts as missing. Each default key that is missing
// is added; the file is written again only if one was.
class KeyValueStore {
 public:
  KeyValueStore(const Documents& docs, std::string file, const nlohmann::json& defaults);

  const nlohmann::json& contents() const { return data_; }
  bool has(const std::string& key) const { return data_.contains(key); }
  // The stored number, or fallback when the key is missing or not a number.
  double number(const std::string& key, double fallback = 0) const;
  // Assigns and writes the whole object at once.
  void set(const std::string& key, const nlohmann::json& value);

  // How many times the file was written (opening included).
  int writes() const { return writes_; }
  // Name under which an unreadable file was kept aside, or empty.
  const std::string& keptAside() const { return keptAside_; }
  const std::string& file() const { return file_; }

 private:
  void save();

  const Documents& docs_;
  std::string file_;
  nlohmann::json data_ = nlohmann::json::object();
  int writes_ = 0;
  std::string keptAside_;
};

// Reads a whole number written as an optional minus sign and decimal digits, within
// the range of int; anything else (blank, spaces, signs, fractions, overflow) is
// nullopt.
std::optional<int> parseWholeNumber(const std::string& text);

}  // namespace eng
