// The app's documents folder and the persisted key-value store kept in it.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "file_writer.h"

namespace eng {

// What reading a file found. Unreadable covers anything that is there but cannot be
// read whole: no permission, a directory, FIFO or device, a file over the size limit.
enum class FileState { Missing, Readable, Unreadable };

struct FileRead {
  FileState state = FileState::Missing;
  std::string content;  // when Readable
  std::string why;      // when Unreadable, for the log
};

// Where keepAside put a file.
struct KeptAside {
  std::string name;  // the file's new name; empty when it stays where it was
  std::string why;   // when it stays, for the log
};

// Files in one folder. Every write replaces the whole file by writing a temporary
// file beside it, flushing it to the disk and renaming it over the old one, so
// neither a crash nor a power loss leaves a torn file. Only regular files up to
// kMaxReadBytes are read, so a FIFO or device in a file's place never blocks.
// Nothing here throws.
//
// Writes are done before write() returns, unless writeInBackground() moved them onto
// a thread: then the newest content of a file is what reads see at once, and the
// destructor waits for every queued write.
class Documents {
 public:
  // An empty dir means SDL's per-user data folder ($XDG_DATA_HOME/<organisation>/<app>,
  // else ~/.local/share/<organisation>/<app>). The folder is created when missing.
  Documents(std::string dir, const std::string& organisation, const std::string& appName);
  ~Documents();
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const;
  static constexpr long long kMaxReadBytes = 1 << 20;

  // True when the file is a regular file within the limit that opens for reading;
  // its content is not read.
  bool readable(const std::string& name) const;
  // As load, without reading the content.
  FileRead check(const std::string& name) const;
  FileRead load(const std::string& name) const;
  // The content, or nullopt when the file is missing or unreadable.
  std::optional<std::string> read(const std::string& name) const;
  // False when the write failed (logged); in the background, true once queued, and a
  // failure is logged at the next write or at finishWrites().
  bool write(const std::string& name, const std::string& content) const;
  // Writes at once on the calling thread; returns the log line of a failure, or "".
  std::string writeNow(const std::string& name, const std::string& content) const;
  // From now on write() queues the file for a thread of this object, which writes
  // it with step (empty: writeNow).
  void writeInBackground(FileWriter::Step step = {});
  // Waits until every queued write is done (before something that may fork) and
  // logs the failed ones.
  void finishWrites() const;
  // Renames the file to the first free name of "<name>.<tag>", "<name>.<tag>-2",
  // "-3" ... up to kMaxKeptAside names. Nothing that already has one of these names
  // is replaced, not even an earlier file kept aside.
  KeptAside keepAside(const std::string& name, const std::string& tag) const;
  static constexpr int kMaxKeptAside = 100;
  bool remove(const std::string& name) const;

  static std::string defaultDir(const std::string& organisation, const std::string& appName);

 private:
  std::string dir_;
  std::unique_ptr<FileWriter> writer_;  // null while writes are done at once
};

// One JSON object in one file, written whole on every change.
//
// Opening: a missing file starts from the defaults and is written at once. A file
// that is not a JSON object (or nests deeper than kMaxJsonDepth) is kept aside
// (renamed to "<file>.invalid", or "<file>.invalid-2" and so on when that is taken)
// and the store starts from the defaults. A file that is there but cannot be read,
// or that is not an object and cannot be kept aside, is left alone: the store runs
// on the defaults in memory and never writes for the rest of the run. A stored value
// whose type differs from its default's (a text where a number belongs, or a number
// beyond kMaxStoredNumber) counts as missing. Each default key that is missing is added;
// the file is written again only if one was.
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
  // False when the file could not be read or kept aside, so nothing is ever written
  // over it.
  bool saving() const { return saving_; }
  // Name under which a file that is not an object was kept aside, or empty.
  const std::string& keptAside() const { return keptAside_; }
  const std::string& file() const { return file_; }

 private:
  void save();

  const Documents& docs_;
  std::string file_;
  nlohmann::json data_ = nlohmann::json::object();
  int writes_ = 0;
  bool saving_ = true;
  std::string keptAside_;
};

// Deeper nesting than any file of ours holds; writing such a value back would
// recurse once per level.
inline constexpr int kMaxJsonDepth = 64;
// The largest magnitude a stored number may have: whole numbers up to it are exact
// in a double and convert to a 64-bit integer without overflow.
inline constexpr std::int64_t kMaxStoredWhole = std::int64_t{1} << 53;
inline constexpr double kMaxStoredNumber = static_cast<double>(kMaxStoredWhole);

// Parses JSON text nested at most kMaxJsonDepth deep; a discarded value otherwise.
nlohmann::json parseJsonLimited(const std::string& text);

}  // namespace eng
