// Documents folder files and the JSON key-value store.
#include "storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "log.h"

namespace eng {

namespace fs = std::filesystem;

std::string Documents::defaultDir(const std::string& organisation, const std::string& appName) {
  // SDL's per-user data folder: $XDG_DATA_HOME/<organisation>/<app>, else ~/.local/share/...
  if (char* pref = SDL_GetPrefPath(organisation.c_str(), appName.c_str())) {
    std::string dir = pref;
    SDL_free(pref);
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    return dir;
  }
  return appName + "-data";
}

Documents::Documents(std::string dir, const std::string& organisation, const std::string& appName)
    : dir_(dir.empty() ? defaultDir(organisation, appName) : std::move(dir)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec) console().line("documents: cannot create " + dir_ + ": " + ec.message());
}

Documents::~Documents() = default;  // the writer waits for what is queued

std::string Documents::path(const std::string& name) const { return dir_ + "/" + name; }

namespace {

// Closes the descriptor whatever way a read or write leaves.
struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
};

std::string errorText(int err) { return std::error_code(err, std::generic_category()).message(); }

FileRead unreadable(std::string why) { return {FileState::Unreadable, {}, std::move(why)}; }

// Opens a regular file within the size limit without blocking on whatever else
// might stand in its place; fd is -1 unless the result is Readable.
FileRead openRegular(const std::string& file, int& fdOut) {
  fdOut = -1;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return unreadable(errorText(errno));
  }
  if (!S_ISREG(st.st_mode)) return unreadable("not a regular file");
  if (st.st_size > Documents::kMaxReadBytes) return unreadable("larger than 1 MiB");
  // O_NONBLOCK: if a FIFO took the file's place since the stat, open does not wait.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    return unreadable(errorText(errno));
  }
  Fd guard(fd);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return unreadable("not a regular file");
  guard.fd = -1;
  fdOut = fd;
  return {FileState::Readable, {}, {}};
}

// A rename lasts through a power loss once its folder is flushed too.
void syncFolder(const std::string& dir) {
  Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd >= 0) ::fsync(folder.fd);
}

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileRead Documents::check(const std::string& name) const {
  if (writer_ && writer_->pending(name)) return {FileState::Readable, {}, {}};
  int fd = -1;
  FileRead r = openRegular(path(name), fd);
  Fd guard(fd);
  return r;
}

bool Documents::readable(const std::string& name) const { return check(name).state == FileState::Readable; }

FileRead Documents::load(const std::string& name) const {
  if (writer_)
    if (auto queued = writer_->pending(name)) return {FileState::Readable, std::move(*queued), {}};
  int raw = -1;
  FileRead r = openRegular(path(name), raw);
  if (r.state != FileState::Readable) return r;
  Fd fd(raw);
  // The size was checked, but a file can grow; never take in more than the limit.
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return unreadable(errorText(errno));
    if (n == 0) break;
    r.content.append(buf, static_cast<size_t>(n));
    if (static_cast<long long>(r.content.size()) > kMaxReadBytes) return unreadable("larger than 1 MiB");
  }
  return r;
}

std::optional<std::string> Documents::read(const std::string& name) const {
  FileRead r = load(name);
  if (r.state != FileState::Readable) return std::nullopt;
  return std::move(r.content);
}

std::string Documents::writeNow(const std::string& name, const std::string& content) const {
  std::string target = path(name);
  std::string tmp = target + ".tmp";
  {
    Fd f(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644));
    if (f.fd < 0) return "documents: cannot write " + target;
    // fsync before the rename: the new name never points at data still in flight.
    bool ok = writeAll(f.fd, content) && ::fsync(f.fd) == 0;
    int fd = f.fd;
    f.fd = -1;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      return "documents: cannot write " + target;
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return "documents: cannot replace " + target;
  }
  syncFolder(dir_);
  return {};
}

bool Documents::write(const std::string& name, const std::string& content) const {
  if (writer_) {
    writer_->report();
    writer_->queue(name, content);
    return true;
  }
  std::string failure = writeNow(name, content);
  if (!failure.empty()) console().line(failure);
  return failure.empty();
}

void Documents::writeInBackground(FileWriter::Step step) {
  if (writer_) return;
  if (!step)
    step = [this](const std::string& name, const std::string& content) { return writeNow(name, content); };
  writer_ = std::make_unique<FileWriter>(std::move(step));
}

void Documents::finishWrites() const {
  if (writer_) writer_->finish();
}

KeptAside Documents::keepAside(const std::string& name, const std::string& tag) const {
  finishWrites();  // it acts on the file as last written
  const std::string from = path(name);
  for (int n = 1; n <= kMaxKeptAside; ++n) {
    std::string aside = name + "." + tag + (n == 1 ? "" : "-" + std::to_string(n));
    // One step that refuses a taken name, so a folder or an earlier file kept aside
    // under it is never replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, path(aside).c_str(), RENAME_NOREPLACE) == 0) {
      syncFolder(dir_);
      return {aside, {}};
    }
    if (errno != EEXIST) return {{}, errorText(errno)};
  }
  return {{}, "every name up to " + name + "." + tag + "-" + std::to_string(kMaxKeptAside) + " is taken"};
}

bool Documents::remove(const std::string& name) const {
  finishWrites();  // a queued write would bring the file back
  std::error_code ec;
  return fs::remove(path(name), ec);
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
