#include "tools/tournament/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string failure(const std::string& what, const std::string& path) {
  return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string replaceFile(const std::string& path, std::string_view text) {
  std::string pattern = path + ".XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return failure("create a temporary file for", path);
  std::string error;
  if (::fchmod(fd, 0644) != 0) {
    error = failure("set the mode of a temporary file for", path);
  } else if (!writeAll(fd, text)) {
    error = failure("write", path);
  } else if (::fsync(fd) != 0) {
    error = failure("flush", path);
  }
  if (::close(fd) != 0 && error.empty()) error = failure("write", path);
  if (error.empty() && std::rename(temporary.data(), path.c_str()) != 0) {
    error = failure("replace", path);
  }
  if (!error.empty()) ::unlink(temporary.data());
  return error;
}
