// The numbered files a documents folder writes every save into before the save
// takes the file's own name: their names, their order, and how a whole one is
// told from a torn one.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// A file descriptor, closed when the handle goes.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& o) noexcept : fd_(o.release()) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) reset(o.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

// Where one save stands among every save of a file, in any process: by key, then
// by nonce. The key is a time in nanoseconds since 1970, raised above every save
// of the file that could be seen when it was made; the nonce is random.
struct SaveId {
  std::uint64_t key = 0;
  std::uint64_t nonce = 0;
  auto operator<=>(const SaveId&) const = default;
};

// The file itself stands in this order by its modification time, which a save
// sets to its key before it takes the name; a file written by hand or by an
// older version goes by the time it was written. Against a numbered file of the
// same key the file itself counts as newer.
SaveId idOfModified(std::int64_t seconds, long nanoseconds);

// FNV-1a, 64 bits: enough to tell a torn or zeroed file from the one written.
std::uint64_t contentHash(std::string_view content);

// "<file>.save-<key>-<nonce>-<size>-<hash>": key, nonce and the content's hash as
// 16 hexadecimal digits, its size in bytes in decimal. The name alone says what a
// whole file under it holds, so the content stays exactly as saved.
std::string numberedName(const std::string& file, SaveId id, std::string_view content);

struct NumberedFile {
  std::string name;  // in the folder
  std::string file;  // the file it is a save of
  SaveId id;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
};

// The parts of a numbered file's name; nullopt for any other name.
std::optional<NumberedFile> parseNumbered(std::string_view name);

// The numbered files in the folder that are regular files (a link, folder or
// anything else under such a name is never read or removed), of one file or, with
// an empty name, of all. Unordered.
std::vector<NumberedFile> listNumbered(int dirFd, const std::string& file = {});

// What a numbered file holds.
struct NumberedRead {
  // Gone: no file under the name any more (it was put in place or removed).
  enum class State { Whole, Torn, TooLarge, Gone } state = State::Torn;
  std::string content;  // when Whole
  UniqueFd fd;          // open for reading when Whole or TooLarge
};

// Opens a numbered file for reading without following a link or blocking on a
// FIFO in its place.
UniqueFd openNumbered(int dirFd, const std::string& name);

// Opens the numbered file as openNumbered does and checks it against its name. Files over maxBytes are not
// read.
NumberedRead readNumbered(int dirFd, const NumberedFile& f, long long maxBytes);

}  // namespace eng
