// The app's documents folder and the persisted key-value store kept in it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "background.h"
#include "file_writer.h"
#include "listeners.h"
#include "numbered_files.h"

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

// Files in one folder, each saved whole.
//
// A save goes first into a numbered file of its own, "<file>.save-<key>-<nonce>-
// <size>-<hash>" (see numbered_files.h): made new (O_TMPFILE, then linked under
// its name, or with O_CREAT | O_EXCL where the file system has no O_TMPFILE),
// written whole and given its key as its modification time before write()
// returns. From then on it is the file's value for every reader, in this process
// or another, and a killed process loses nothing: the data is in the kernel's
// page cache. Then, under a lock on the folder (flock), it is flushed to the disk
// and renamed over the file, the older numbered files of the file are removed,
// oldest first, and the folder is flushed; in a window that is done on a thread
// (FileWriter), elsewhere before write() returns. So the file itself keeps exactly
// the content saved, and a numbered file is there only between a save and its
// rename, or after a crash.
//
// Every read takes the newest whole save: the numbered files of the file that are
// whole (their size and hash match their name) and newer than the file itself,
// and this run's own save that has not reached the disk. Saves stand in the order
// of their keys: a save's key is the time it was made, raised above the key of
// every save of the file in the folder and of this run's last save. So among any
// number of games on one folder the last save wins: a save made after another's
// write() returned always wins over it; two made at the same moment are ordered
// by key and nonce, the same way for everyone. A numbered file is removed only
// when a newer save is in place, when it is torn and no live process holds its
// lock (each process holds one on the numbered files it has not put in place), or
// by its own writer when its flush failed. The file itself stands in the order by
// its modification time, so the order needs a file system that keeps it to the
// nanosecond (ext4, XFS, Btrfs, tmpfs).
//
// What may be lost:
// - A killed process (kill -9, a crash): nothing that write() has returned. The
//   next run reads it; its writer thread from the start (or, without one, its
//   first save or its end) puts the newest whole leftover in place and removes
//   the rest.
// - A power loss: the saves not yet flushed by the writer. The start then reads
//   the newest save the writer had finished (or the one before it, when the
//   folder's flush of its rename was cut short), or a newer one that reached the
//   disk whole; never a torn or empty file, never a mix of two saves.
//
// A failed save keeps its content as the file's value for this run's reads and is
// tried again at the next save and at finishWrites(); each failure is logged once
// (a file that fails again is not logged again until it has been saved). write()
// returns false when the failure is known at once.
//
// Only regular files up to kMaxReadBytes are read, so a FIFO or device in a file's
// place never blocks. Nothing here throws. Links are never followed for writing:
// a link in a file's place is replaced by the save, one under a numbered name is
// left alone, and nothing outside the folder is written.
class Documents {
 public:
  // Ways for tests to fix what is otherwise the system's.
  struct Options {
    std::function<std::uint64_t()> clock;  // nanoseconds since 1970; empty: the real-time clock
    std::function<std::uint64_t()> nonce;  // the nonce of each numbered file; empty: random
    bool anonymousFiles = true;            // false: never O_TMPFILE, as on a file system without it
  };

  // An empty dir means SDL's per-user data folder ($XDG_DATA_HOME/<organisation>/<app>,
  // else ~/.local/share/<organisation>/<app>). The folder is created when missing.
  // When it cannot be made or opened, unavailable() says why and nothing is written.
  Documents(std::string dir, const std::string& organisation, const std::string& appName);
  Documents(std::string dir, const std::string& organisation, const std::string& appName, Options options);
  ~Documents();
  Documents(const Documents&) = delete;
  Documents& operator=(const Documents&) = delete;

  const std::string& dir() const { return dir_; }
  // Empty while the folder is in use. Otherwise why there is none: then reads find
  // only what this run saved, and write() returns false without a log line.
  const std::string& unavailable() const { return unavailable_; }
  std::string path(const std::string& name) const;
  static constexpr long long kMaxReadBytes = 1 << 20;

  // True when the newest save is readable (see check); its content is not kept.
  bool readable(const std::string& name) const;
  // As load, without handing back the content.
  FileRead check(const std::string& name) const;
  FileRead load(const std::string& name) const;
  // The content, or nullopt when the file is missing or unreadable.
  std::optional<std::string> read(const std::string& name) const;
  // Saves the content as the file's value (see above). False when the save failed
  // already (logged), with the content still the value that reads find.
  bool write(const std::string& name, const std::string& content) const;

  // What the writer does for one file; a wrap may hold it or fail it (tests).
  using Step = FileWriter::Step;
  using StepWrap = std::function<std::string(const std::string& name, const Step& sync)>;
  // From now on the flush and the rename of each save are done on a thread while
  // `work` allows threads, and its quiet scope ends that thread. `work` must
  // outlast this object's writes.
  void writeInBackground(BackgroundWork& work, StepWrap wrap = {}, FileWriter::ThreadMaker makeThread = {});
  // Waits until the writer is done and its thread has ended, tries the failed
  // saves once more on this thread and logs what failed.
  void finishWrites() const;
  // Renames the file (the newest save of it) to the first free name of
  // "<name>.<tag>", "<name>.<tag>-2", "-3" ... up to kMaxKeptAside names. Nothing
  // that already has one of these names is replaced, not even an earlier file kept
  // aside, and a link under the file's name is moved, not followed.
  KeptAside keepAside(const std::string& name, const std::string& tag) const;
  static constexpr int kMaxKeptAside = 100;

  // The per-user data folder, made when missing; nullopt when it cannot be made.
  static std::optional<std::string> defaultDir(const std::string& organisation, const std::string& appName);

 private:
  struct OwnFile;
  struct Pending;
  struct Current;
  struct Made;

  Current current(const std::string& name, bool wantContent) const;
  std::uint64_t nextNonce() const;  // with stateMutex_ held
  SaveId newId(const std::string& name) const;
  Made make(const std::string& name, SaveId id, const std::string& content) const;
  Made makeAnonymous(const std::string& name, SaveId id, const std::string& content) const;
  Made makeNamed(const std::string& name, SaveId id, const std::string& content) const;
  std::string sync(const std::string& name) const;
  std::string settle(const std::string& name, const OwnFile* own, SaveId ownId, bool& ownLost) const;
  void retryFailed(const std::string& except, bool here) const;
  void queueLeftovers() const;
  bool report(const std::string& name = {}) const;
  void logFailureOnce(const std::string& name, const std::string& line) const;

  std::string dir_;
  std::string unavailable_;
  Options options_;
  UniqueFd dirFd_;
  mutable std::atomic<bool> anonymous_{true};

  // This run's saves that are not in place yet, by file; shared with the writer.
  mutable std::mutex stateMutex_;
  mutable std::map<std::string, Pending> pending_;
  mutable std::set<std::string> failing_;  // logged, not saved since
  mutable std::uint64_t lastKey_ = 0;
  mutable std::random_device random_;
  mutable std::vector<std::string> leftovers_;  // files with numbered files at the start

  // One settle at a time in this process; the folder's flock keeps out the others.
  mutable std::mutex settleMutex_;

  ListenerHandle quietHandle_;
  StepWrap wrap_;
  std::unique_ptr<FileWriter> writer_;  // last: its thread ends before the rest goes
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
