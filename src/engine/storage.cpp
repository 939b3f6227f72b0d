// Documents folder files and the JSON key-value store.
#include "storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

FileRead unreadable(std::string why) { return {FileState::Unreadable, {}, std::move(why)}; }

std::uint64_t plusOne(std::uint64_t v) { return v == std::numeric_limits<std::uint64_t>::max() ? v : v + 1; }

std::uint64_t realtimeNs() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return idOfModified(t.tv_sec, t.tv_nsec).key;
}

bool newestFirst(const NumberedFile& a, const NumberedFile& b) { return a.id > b.id; }

// Opens a regular file within the size limit without blocking on whatever else
// might stand in its place; fd is -1 unless the result is Readable. A link is
// followed: the file may live elsewhere by the player's choice.
FileRead openRegular(int dirFd, const std::string& name, int& fdOut) {
  fdOut = -1;
  struct stat st {};
  if (::fstatat(dirFd, name.c_str(), &st, 0) != 0) {
    if (errno == ENOENT) return {};
    return unreadable(errorText(errno));
  }
  if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
  if (st.st_size > Documents::kMaxReadBytes) return unreadable("larger than 1 MiB");
  // O_NONBLOCK: if a FIFO took the file's place since the stat, open does not wait.
  UniqueFd fd(::openat(dirFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    if (errno == ENOENT) return {};
    return unreadable(errorText(errno));
  }
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return unreadable("not a regular file");
  fdOut = fd.release();
  return {FileState::Readable, {}, {}};
}

FileRead readRegular(int dirFd, const std::string& name, bool wantContent) {
  int raw = -1;
  FileRead r = openRegular(dirFd, name, raw);
  UniqueFd fd(raw);
  if (r.state != FileState::Readable || !wantContent) return r;
  // The size was checked, but a file can grow; never take in more than the limit.
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errorText(errno));
    if (n == 0) break;
    r.content.append(buf, static_cast<size_t>(n));
    if (static_cast<long long>(r.content.size()) > Documents::kMaxReadBytes)
      return unreadable("larger than 1 MiB");
  }
  return r;
}

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The save's key as the file's modification time: it stays with the file through
// the rename, so the file itself keeps its place among the numbered ones.
void stamp(int fd, std::uint64_t key) {
  const timespec times[2] = {
      {0, UTIME_OMIT}, {static_cast<time_t>(key / 1000000000ULL), static_cast<long>(key % 1000000000ULL)}};
  ::futimens(fd, times);
}

// The folder's lock: one process at a time puts saves in place.
class FolderLock {
 public:
  explicit FolderLock(int dirFd) : fd_(dirFd) {
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~FolderLock() { ::flock(fd_, LOCK_UN); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// True when no process holds the file's lock: whoever wrote it has gone.
bool unheld(int dirFd, const NumberedFile& f) {
  UniqueFd fd = openNumbered(dirFd, f.name);
  return fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
}

constexpr int kNameTries = 16;
constexpr int kLooks = 16;  // at a folder that changes while it is read

}  // namespace

// A numbered file this run made and has not put in place. Its descriptor holds
// the file's lock, which tells a start of another game that it is not a leftover.
struct Documents::OwnFile {
  UniqueFd fd;
  std::string name;
};

struct Documents::Pending {
  SaveId id;
  std::string content;
  std::shared_ptr<OwnFile> file;  // null while the numbered file could not be made
  bool retry = false;             // its last try failed: again at the next save and at the end
};

// The newest save of a file and where it was found.
struct Documents::Current {
  FileRead read;
  std::string source;  // the name it was read under; empty for this run's save or a missing file
};

struct Documents::Made {
  std::shared_ptr<OwnFile> file;  // null when it failed
  SaveId id;
  std::string failure;
  bool unsupported = false;  // no O_TMPFILE here: make it by name instead
};

std::optional<std::string> Documents::defaultDir(const std::string& organisation,
                                                 const std::string& appName) {
  // SDL's per-user data folder: $XDG_DATA_HOME/<organisation>/<app>, else ~/.local/share/...
  char* pref = SDL_GetPrefPath(organisation.c_str(), appName.c_str());
  if (!pref) return std::nullopt;
  std::string dir = pref;
  SDL_free(pref);
  if (!dir.empty() && dir.back() == '/') dir.pop_back();
  return dir;
}

Documents::Documents(std::string dir, const std::string& organisation, const std::string& appName)
    : Documents(std::move(dir), organisation, appName, Options{}) {}

Documents::Documents(std::string dir, const std::string& organisation, const std::string& appName,
                     Options options)
    : options_(std::move(options)), anonymous_(options_.anonymousFiles) {
  writer_ = std::make_unique<FileWriter>([this](const std::string& name) {
    if (!wrap_) return sync(name);
    return wrap_(name, [this](const std::string& n) { return sync(n); });
  });
  if (dir.empty()) {
    auto pref = defaultDir(organisation, appName);
    if (!pref) {
      std::string why = SDL_GetError();
      unavailable_ = "cannot make the per-user data folder" + (why.empty() ? "" : " (" + why + ")");
      return;
    }
    dir = std::move(*pref);
  }
  dir_ = std::move(dir);
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) {
    unavailable_ = "cannot make " + dir_ + " (" + ec.message() + ")";
    return;
  }
  dirFd_.reset(::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dirFd_) {
    unavailable_ = "cannot open " + dir_ + " (" + errorText(errno) + ")";
    return;
  }
  std::set<std::string> names;
  for (auto& f : listNumbered(dirFd_.get())) names.insert(f.file);
  leftovers_.assign(names.begin(), names.end());
}

Documents::~Documents() {
  quietHandle_.reset();
  finishWrites();
}

std::string Documents::path(const std::string& name) const { return dir_ + "/" + name; }

Documents::Current Documents::current(const std::string& name, bool wantContent) const {
  std::optional<SaveId> mine;
  std::string mineContent;
  {
    std::lock_guard lock(stateMutex_);
    if (auto it = pending_.find(name); it != pending_.end()) {
      mine = it->second.id;
      if (wantContent) mineContent = it->second.content;
    }
  }
  auto ours = [&] { return Current{{FileState::Readable, std::move(mineContent), {}}, {}}; };
  if (!dirFd_) return mine ? ours() : Current{};

  // A numbered file goes once it or a newer save is the file itself (or, when torn,
  // as a crash's leftover), so one that went between the listing and its reading
  // means another look, at a newer folder.
  for (int look = 1;; ++look) {
    auto files = listNumbered(dirFd_.get(), name);
    std::sort(files.begin(), files.end(), newestFirst);
    struct stat st {};
    bool there = ::fstatat(dirFd_.get(), name.c_str(), &st, 0) == 0 || errno != ENOENT;
    SaveId fileId = there ? idOfModified(st.st_mtim.tv_sec, st.st_mtim.tv_nsec) : SaveId{};
    bool gone = false;
    for (const auto& f : files) {
      if (there && f.id < fileId) break;  // older than the file itself, as all after it
      if (mine && *mine >= f.id) return ours();
      NumberedRead r = readNumbered(dirFd_.get(), f, kMaxReadBytes);
      if (r.state == NumberedRead::State::Whole)
        return {{FileState::Readable, std::move(r.content), {}}, f.name};
      if (r.state == NumberedRead::State::TooLarge) return {unreadable("larger than 1 MiB"), f.name};
      if (r.state == NumberedRead::State::Gone && look < kLooks) {
        gone = true;
        break;
      }
      // torn: a crash cut it short, and the next older save counts
    }
    if (gone) continue;
    if (mine && (!there || *mine > fileId)) return ours();
    if (!there) return {};
    return {readRegular(dirFd_.get(), name, wantContent), name};
  }
}

FileRead Documents::check(const std::string& name) const {
  FileRead r = current(name, false).read;
  r.content.clear();
  return r;
}

bool Documents::readable(const std::string& name) const { return check(name).state == FileState::Readable; }

FileRead Documents::load(const std::string& name) const { return current(name, true).read; }

std::optional<std::string> Documents::read(const std::string& name) const {
  FileRead r = load(name);
  if (r.state != FileState::Readable) return std::nullopt;
  return std::move(r.content);
}

std::uint64_t Documents::nextNonce() const {
  if (options_.nonce) return options_.nonce();
  return (static_cast<std::uint64_t>(random_()) << 32) | random_();
}

SaveId Documents::newId(const std::string& name) const {
  // After every save of the file in sight: the file itself and its numbered files.
  std::uint64_t seen = 0;
  struct stat st {};
  if (::fstatat(dirFd_.get(), name.c_str(), &st, 0) == 0)
    seen = idOfModified(st.st_mtim.tv_sec, st.st_mtim.tv_nsec).key;
  for (const auto& f : listNumbered(dirFd_.get(), name)) seen = std::max(seen, f.id.key);
  std::uint64_t now = options_.clock ? options_.clock() : realtimeNs();
  std::lock_guard lock(stateMutex_);
  lastKey_ = std::max({now, plusOne(seen), plusOne(lastKey_)});
  return {lastKey_, nextNonce()};
}

Documents::Made Documents::makeAnonymous(const std::string& name, SaveId id,
                                         const std::string& content) const {
  auto failed = [&](int err) {
    return Made{{}, id, "documents: cannot write " + path(name) + " (" + errorText(err) + ")"};
  };
  UniqueFd fd(::openat(dirFd_.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
  if (!fd) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return {{}, id, {}, true};
    return failed(errno);
  }
  if (!writeAll(fd.get(), content)) return failed(errno);
  stamp(fd.get(), id.key);
  ::flock(fd.get(), LOCK_EX);  // nobody else can reach it yet
  // Linked under its name only now that it is whole.
  const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
  for (int tries = 0; tries < kNameTries; ++tries) {
    std::string numbered = numberedName(name, id, content);
    if (::linkat(AT_FDCWD, self.c_str(), dirFd_.get(), numbered.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return {std::make_shared<OwnFile>(OwnFile{std::move(fd), std::move(numbered)}), id, {}};
    if (errno != EEXIST) {
      int err = errno;
      if (err == ENOENT && ::access("/proc/self/fd", F_OK) != 0) return {{}, id, {}, true};  // no /proc
      return failed(err);
    }
    std::lock_guard lock(stateMutex_);
    id.nonce = nextNonce();  // the name is taken (by a link, say): another
  }
  return failed(EEXIST);
}

Documents::Made Documents::makeNamed(const std::string& name, SaveId id, const std::string& content) const {
  auto failed = [&](int err) {
    return Made{{}, id, "documents: cannot write " + path(name) + " (" + errorText(err) + ")"};
  };
  UniqueFd fd;
  std::string numbered;
  for (int tries = 0; tries < kNameTries && !fd; ++tries) {
    numbered = numberedName(name, id, content);
    // O_EXCL: a name that is taken, even by a link, is never opened.
    fd.reset(::openat(dirFd_.get(), numbered.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd) break;
    if (errno != EEXIST) return failed(errno);
    std::lock_guard lock(stateMutex_);
    id.nonce = nextNonce();
  }
  if (!fd) return failed(EEXIST);
  ::flock(fd.get(), LOCK_EX);
  if (!writeAll(fd.get(), content)) {
    int err = errno;
    ::unlinkat(dirFd_.get(), numbered.c_str(), 0);
    return failed(err);
  }
  stamp(fd.get(), id.key);
  return {std::make_shared<OwnFile>(OwnFile{std::move(fd), std::move(numbered)}), id, {}};
}

Documents::Made Documents::make(const std::string& name, SaveId id, const std::string& content) const {
  struct stat st {};
  if (::fstatat(dirFd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
    return {{}, id, "documents: cannot replace " + path(name) + " (a folder is in its place)"};
  if (anonymous_) {
    Made m = makeAnonymous(name, id, content);
    if (!m.unsupported) return m;
    anonymous_ = false;
  }
  return makeNamed(name, id, content);
}

std::string Documents::settle(const std::string& name, const OwnFile* own, SaveId ownId,
                              bool& ownLost) const {
  std::lock_guard inProcess(settleMutex_);
  FolderLock folder(dirFd_.get());
  const int dirFd = dirFd_.get();
  auto files = listNumbered(dirFd, name);
  std::sort(files.begin(), files.end(), newestFirst);
  struct stat st {};
  bool there = ::fstatat(dirFd, name.c_str(), &st, 0) == 0;
  SaveId fileId = there ? idOfModified(st.st_mtim.tv_sec, st.st_mtim.tv_nsec) : SaveId{};

  // What goes in place: the newest whole save newer than the file, ours or one
  // whose writer has gone. A live game's newer save it puts in place itself.
  const NumberedFile* chosen = nullptr;
  UniqueFd leftover;  // the chosen one when it is not ours: open and locked
  bool ownListed = false;
  for (const auto& f : files) {
    if (there && f.id < fileId) break;
    if (own && f.name == own->name) {
      chosen = &f;
      break;
    }
    NumberedRead r = readNumbered(dirFd, f, kMaxReadBytes);
    if (r.state == NumberedRead::State::Torn || ::flock(r.fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    chosen = &f;
    leftover = std::move(r.fd);
    break;
  }
  bool changed = false;
  if (chosen) {
    if (leftover) stamp(leftover.get(), chosen->id.key);  // a crash may have cut that short too
    if (leftover && ::fsync(leftover.get()) != 0)
      return "documents: cannot write " + path(name) + " (" + errorText(errno) + ")";
    if (::renameat(dirFd, chosen->name.c_str(), dirFd, name.c_str()) != 0)
      return "documents: cannot replace " + path(name) + " (" + errorText(errno) + ")";
    changed = true;
  }
  // Older than what is now in place: no longer anyone's save. Torn and unheld: a
  // crash's leftover. Removed after the rename and oldest first, so that a reader
  // who finds one gone finds every older one gone too and the file itself newer;
  // one a crash leaves behind is older than the file and goes at the next start.
  const SaveId floor = chosen ? chosen->id : fileId;
  for (auto it = files.rbegin(); it != files.rend(); ++it) {
    const NumberedFile& f = *it;
    if (own && f.name == own->name) ownListed = true;
    if (&f == chosen) continue;
    if (!(f.id < floor)) {
      if (own && f.name == own->name) continue;
      if (readNumbered(dirFd, f, kMaxReadBytes).state != NumberedRead::State::Torn || !unheld(dirFd, f))
        continue;
    }
    if (::unlinkat(dirFd, f.name.c_str(), 0) == 0) changed = true;
  }
  if (changed && ::fsync(dirFd) != 0)
    return "documents: cannot flush " + dir_ + " (" + errorText(errno) + ")";
  if (own && !ownListed && !(ownId < floor)) {
    ownLost = true;
    return "documents: cannot write " + path(name) + " (its new file was removed)";
  }
  return {};
}

std::string Documents::sync(const std::string& name) const {
  std::shared_ptr<OwnFile> file;
  SaveId id;
  {
    std::lock_guard lock(stateMutex_);
    if (auto it = pending_.find(name); it != pending_.end()) {
      file = it->second.file;
      id = it->second.id;
    }
  }
  if (file && ::fsync(file->fd.get()) != 0) {
    std::string failure = "documents: cannot write " + path(name) + " (" + errorText(errno) + ")";
    // What a failed flush left in the cache may never reach the disk: the next try
    // writes it anew.
    {
      std::lock_guard lock(stateMutex_);
      if (auto it = pending_.find(name); it != pending_.end() && it->second.id == id) it->second.file.reset();
    }
    ::unlinkat(dirFd_.get(), file->name.c_str(), 0);
    return failure;
  }
  bool ownLost = false;
  std::string failure = settle(name, file.get(), id, ownLost);
  std::lock_guard lock(stateMutex_);
  auto it = pending_.find(name);
  if (file && it != pending_.end() && it->second.id == id) {
    if (ownLost)
      it->second.file.reset();
    else if (failure.empty()) {
      pending_.erase(it);  // in place, or a newer save is
      failing_.erase(name);
    }
  }
  return failure;
}

void Documents::logFailureOnce(const std::string& name, const std::string& line) const {
  bool first;
  {
    std::lock_guard lock(stateMutex_);
    first = failing_.insert(name).second;
  }
  if (first) console().line(line);
}

bool Documents::report(const std::string& name) const {
  bool hit = false;
  for (auto& f : writer_->takeFailures()) {
    if (f.name.empty()) {
      console().line(f.line);
      continue;
    }
    hit = hit || f.name == name;
    bool log;
    {
      std::lock_guard lock(stateMutex_);
      auto it = pending_.find(f.name);
      if (it != pending_.end()) {
        it->second.retry = true;
        log = failing_.insert(f.name).second;
      } else {
        log = !failing_.count(f.name);
      }
    }
    if (log) console().line(f.line);
  }
  return hit;
}

void Documents::retryFailed(const std::string& except, bool here) const {
  struct Remake {
    std::string name;
    SaveId id;
    std::string content;
  };
  std::vector<Remake> remakes;
  std::vector<std::string> syncs;
  {
    std::lock_guard lock(stateMutex_);
    for (auto& [name, p] : pending_) {
      if (!p.retry || name == except) continue;
      p.retry = false;
      if (p.file)
        syncs.push_back(name);
      else
        remakes.push_back({name, p.id, p.content});
    }
  }
  for (auto& r : remakes) {
    SaveId id = r.id;
    {
      std::lock_guard lock(stateMutex_);
      id.nonce = nextNonce();  // the same place in the order, a name of its own
    }
    Made m = make(r.name, id, r.content);
    std::lock_guard lock(stateMutex_);
    auto it = pending_.find(r.name);
    if (it == pending_.end() || it->second.id.key != r.id.key) continue;
    if (m.file) {
      it->second.file = std::move(m.file);
      it->second.id = m.id;
      syncs.push_back(r.name);
    } else {
      it->second.retry = true;  // logged when it first failed
    }
  }
  for (const auto& name : syncs) {
    if (here)
      writer_->run(name);
    else
      writer_->queue(name);
  }
}

void Documents::queueLeftovers() const {
  std::vector<std::string> names;
  {
    std::lock_guard lock(stateMutex_);
    names.swap(leftovers_);
  }
  for (const auto& name : names) writer_->queue(name);
}

bool Documents::write(const std::string& name, const std::string& content) const {
  report();
  if (!dirFd_) {
    std::lock_guard lock(stateMutex_);
    lastKey_ = plusOne(lastKey_);
    pending_[name] = Pending{{lastKey_, 0}, content, {}, false};
    return false;
  }
  Made made = make(name, newId(name), content);
  {
    std::lock_guard lock(stateMutex_);
    pending_[name] = Pending{made.id, content, made.file, !made.file};
  }
  if (!made.file) logFailureOnce(name, made.failure);
  retryFailed(name, false);
  queueLeftovers();
  bool ranHere = made.file && writer_->queue(name);
  bool failedHere = report(name) && ranHere;
  return made.file && !failedHere;
}

void Documents::writeInBackground(BackgroundWork& work, StepWrap wrap, FileWriter::ThreadMaker makeThread) {
  writer_->finish();
  wrap_ = std::move(wrap);
  writer_->useThreads(work, std::move(makeThread));
  quietHandle_ = work.add([this] { finishWrites(); });
  queueLeftovers();  // from the start, off this thread
}

void Documents::finishWrites() const {
  writer_->finish();
  std::vector<std::string> names;
  {
    std::lock_guard lock(stateMutex_);
    names.swap(leftovers_);
  }
  for (const auto& name : names) writer_->run(name);
  report();
  retryFailed({}, true);
  report();
}

KeptAside Documents::keepAside(const std::string& name, const std::string& tag) const {
  if (!dirFd_) return {{}, unavailable_};
  bool mine;
  {
    std::lock_guard lock(stateMutex_);
    mine = pending_.count(name) > 0;
  }
  if (mine) finishWrites();  // it acts on the file as last saved
  // The newest save, which may still be a numbered file a crash left.
  Current now = current(name, false);
  const std::string from = now.source.empty() ? name : now.source;
  for (int n = 1; n <= kMaxKeptAside; ++n) {
    std::string aside = name + "." + tag;
    if (n > 1) aside.append("-").append(std::to_string(n));
    // One step that refuses a taken name, so a folder or an earlier file kept aside
    // under it is never replaced.
    if (::renameat2(dirFd_.get(), from.c_str(), dirFd_.get(), aside.c_str(), RENAME_NOREPLACE) == 0)
      return {aside, {}};
    if (errno != EEXIST) return {{}, errorText(errno)};
  }
  return {{}, "every name up to " + name + "." + tag + "-" + std::to_string(kMaxKeptAside) + " is taken"};
}

namespace {

// True when a stored value can stand for its default: the same type, numbers of
// either kind alike, and a number finite and small enough to count with.
bool fitsDefault(const nlohmann::json& stored, const nlohmann::json& def) {
  if (stored.is_number() && def.is_number()) {
    // Whole numbers in their own type: as a double, 2^53 + 1 would round to 2^53.
    if (stored.is_number_unsigned())
      return stored.get<nlohmann::json::number_unsigned_t>() <= static_cast<std::uint64_t>(kMaxStoredWhole);
    if (stored.is_number_integer()) {
      auto v = stored.get<nlohmann::json::number_integer_t>();
      return v >= -kMaxStoredWhole && v <= kMaxStoredWhole;
    }
    double v = stored.get<double>();
    return std::isfinite(v) && std::fabs(v) <= kMaxStoredNumber;
  }
  return stored.type() == def.type();
}

}  // namespace

KeyValueStore::KeyValueStore(const Documents& docs, std::string file, const nlohmann::json& defaults)
    : docs_(docs), file_(std::move(file)) {
  bool dirty = false;
  // The player's values may still be in the file: never write over it.
  auto leaveAlone = [this](const std::string& what) {
    saving_ = false;
    console().line("store: " + what + "; running on the defaults and leaving the file as it is");
  };
  FileRead read = docs_.load(file_);
  if (read.state == FileState::Readable) {
    auto parsed = parseJsonLimited(read.content);
    const std::string notObject = file_ + " is not a JSON object (or nests too deep)";
    if (parsed.is_object()) {
      data_ = std::move(parsed);
    } else if (KeptAside aside = docs_.keepAside(file_, "invalid"); !aside.name.empty()) {
      keptAside_ = aside.name;
      console().line("store: " + notObject + "; kept aside as " + keptAside_);
      dirty = true;
    } else {
      leaveAlone(notObject + " and cannot be kept aside (" + aside.why + ")");
    }
  } else if (read.state == FileState::Unreadable) {
    leaveAlone("cannot read " + file_ + " (" + read.why + ")");
  } else {
    dirty = true;  // first run: the defaults are written at once
  }
  for (auto& [key, value] : defaults.items()) {
    auto it = data_.find(key);
    if (it == data_.end() || !fitsDefault(*it, value)) {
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
  if (!saving_) return;
  ++writes_;
  docs_.write(file_, data_.dump());
}

nlohmann::json parseJsonLimited(const std::string& text) {
  // Depth is counted on the raw text, before any value is built.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace eng
