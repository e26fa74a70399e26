/*
 * Bytes are staged in a temporary file created beside the destination. The constructor refuses a
 * destination that is not a regular file and creates the temporary with O_EXCL. write, finish and
 * replaceDestination each stop at the first recorded failure_. finish flushes and closes;
 * replaceDestination then checks the destination again and renames over it. The destructor closes
 * any open descriptor and unlinks temporary_ unless placed() has cleared it.
 */
#include "base/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Why `path` may not be replaced, or "" when it is a regular file or nothing.
std::string refusedDestination(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a folder is judged as a folder; a name that does not exist
  // makes stat fail and is accepted.
  if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return "";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  const char* kind = S_ISFIFO(status.st_mode)   ? " (a FIFO)"
                     : S_ISCHR(status.st_mode)  ? " (a character device)"
                     : S_ISBLK(status.st_mode)  ? " (a block device)"
                     : S_ISSOCK(status.st_mode) ? " (a socket)"
                                                : "";
  return std::string("Not a regular file") + kind;
}

std::string temporaryName(const std::string& destination, int attempt) {
  std::string name = destination + ".tmp" + std::to_string(::getpid());
  if (attempt > 0) name += "-" + std::to_string(attempt);
  return name;
}

}  // namespace

StagedFile::StagedFile(std::string destination, std::optional<mode_t> exactMode)
    : destination_(std::move(destination)) {
  if (std::string refused = refusedDestination(destination_); !refused.empty()) {
    fail(Step::Place, std::move(refused));
    return;
  }
  // Attempt 0 tries DEST.tmpPID, and attempt 1 tries DEST.tmpPID-1. If all kTemporaryNames names
  // are taken, errno is still EEXIST when the failure is recorded.
  for (int attempt = 0; descriptor_ < 0 && attempt < kTemporaryNames; ++attempt) {
    const std::string name = temporaryName(destination_, attempt);
    // O_EXCL makes open fail on any existing name, a link included, instead of following or
    // truncating it.
    descriptor_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) temporary_ = name;
    // Only a taken name is worth another try; any other error ends the loop.
    if (descriptor_ < 0 && errno != EEXIST) break;
  }
  if (descriptor_ < 0) {
    failWithErrno(Step::Create);
    return;
  }
  // open's 0666 is reduced by the umask, so fchmod is needed to get exactMode exactly; after a
  // failure here the destructor still removes the file.
  if (exactMode && ::fchmod(descriptor_, *exactMode) != 0) failWithErrno(Step::SetMode);
}

StagedFile::~StagedFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool StagedFile::write(std::span<const uint8_t> bytes) {
  if (failure_) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return failWithErrno(Step::Write);
    // A zero-byte write is treated as EIO so that the loop cannot spin forever.
    if (written == 0) return fail(Step::Write, std::strerror(EIO));
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

bool StagedFile::finish() {
  if (failure_) return false;
  // finished_ lets replaceDestination call finish after the caller already has.
  if (finished_) return true;
  if (::fsync(descriptor_) != 0) return failWithErrno(Step::Flush);
  const int closed = ::close(descriptor_);
  // The descriptor is dropped before close's result is checked, so the destructor never closes it
  // a second time.
  descriptor_ = -1;
  if (closed != 0) return failWithErrno(Step::Close);
  finished_ = true;
  return true;
}

bool StagedFile::replaceDestination() {
  if (!finish()) return false;
  // The destination may have been replaced by a folder or device since the constructor checked it.
  if (std::string refused = refusedDestination(destination_); !refused.empty()) {
    return fail(Step::Place, std::move(refused));
  }
  if (std::rename(temporary_.c_str(), destination_.c_str()) != 0) {
    return failWithErrno(Step::Place);
  }
  placed();
  return true;
}

bool StagedFile::fail(Step step, std::string reason) {
  failure_ = Failure{step, std::move(reason)};
  return false;
}

bool StagedFile::failWithErrno(Step step) {
  return fail(step, std::strerror(errno));
}
