// Numbered save files: names, order, wholeness.
#include "numbered_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace eng {

void UniqueFd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

SaveId idOfModified(std::int64_t seconds, long nanoseconds) {
  // Times before 1970 stand first; times beyond what 64 bits of nanoseconds hold,
  // last. A save made after either still goes after it.
  constexpr std::uint64_t kMaxSeconds = std::numeric_limits<std::uint64_t>::max() / 1000000000ULL - 1;
  if (seconds < 0) return {0, std::numeric_limits<std::uint64_t>::max()};
  auto s = static_cast<std::uint64_t>(seconds);
  std::uint64_t key = s > kMaxSeconds ? kMaxSeconds * 1000000000ULL
                                      : s * 1000000000ULL + static_cast<std::uint64_t>(nanoseconds);
  return {key, std::numeric_limits<std::uint64_t>::max()};
}

std::uint64_t contentHash(std::string_view content) {
  std::uint64_t h = 14695981039346656037ULL;
  for (unsigned char c : content) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

namespace {

constexpr std::string_view kMark = ".save-";

std::string hex16(std::uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
  return buf;
}

// Exactly 16 lowercase hexadecimal digits.
bool parseHex16(std::string_view s, std::uint64_t& out) {
  if (s.size() != 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return std::from_chars(s.data(), s.data() + s.size(), out, 16).ec == std::errc{};
}

// Decimal digits without a leading zero (but "0").
bool parseDecimal(std::string_view s, std::uint64_t& out) {
  if (s.empty() || s.size() > 20 || (s.size() > 1 && s[0] == '0')) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

}  // namespace

std::string numberedName(const std::string& file, SaveId id, std::string_view content) {
  return file + std::string(kMark) + hex16(id.key) + "-" + hex16(id.nonce) + "-" +
         std::to_string(content.size()) + "-" + hex16(contentHash(content));
}

std::optional<NumberedFile> parseNumbered(std::string_view name) {
  auto at = name.rfind(kMark);
  if (at == std::string_view::npos || at == 0) return std::nullopt;
  std::string_view rest = name.substr(at + kMark.size());
  // key-nonce-size-hash
  std::string_view parts[4];
  for (int i = 0; i < 3; ++i) {
    auto dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    parts[i] = rest.substr(0, dash);
    rest.remove_prefix(dash + 1);
  }
  parts[3] = rest;
  NumberedFile f;
  if (!parseHex16(parts[0], f.id.key) || !parseHex16(parts[1], f.id.nonce) ||
      !parseDecimal(parts[2], f.size) || !parseHex16(parts[3], f.hash))
    return std::nullopt;
  f.name = std::string(name);
  f.file = std::string(name.substr(0, at));
  if (f.file == "." || f.file == "..") return std::nullopt;  // the folder itself, or its parent
  return f;
}

std::vector<NumberedFile> listNumbered(int dirFd, const std::string& file) {
  std::vector<NumberedFile> found;
  int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return found;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return found;
  }
  while (dirent* e = ::readdir(dir)) {
    auto f = parseNumbered(e->d_name);
    if (!f || (!file.empty() && f->file != file)) continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    }
    if (regular) found.push_back(std::move(*f));
  }
  ::closedir(dir);
  return found;
}

UniqueFd openNumbered(int dirFd, const std::string& name) {
  return UniqueFd(::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
}

NumberedRead readNumbered(int dirFd, const NumberedFile& f, long long maxBytes) {
  NumberedRead r;
  UniqueFd fd = openNumbered(dirFd, f.name);
  if (!fd && errno == ENOENT) r.state = NumberedRead::State::Gone;
  struct stat st {};
  if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) != f.size)
    return r;
  if (f.size > static_cast<std::uint64_t>(maxBytes)) {
    r.state = NumberedRead::State::TooLarge;
    r.fd = std::move(fd);
    return r;
  }
  r.content.resize(static_cast<size_t>(f.size));
  size_t done = 0;
  while (done < r.content.size()) {
    ssize_t n = ::read(fd.get(), r.content.data() + done, r.content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return {};
    done += static_cast<size_t>(n);
  }
  char extra;
  if (::read(fd.get(), &extra, 1) != 0 || contentHash(r.content) != f.hash) return {};
  r.state = NumberedRead::State::Whole;
  r.fd = std::move(fd);
  return r;
}

}  // namespace eng
