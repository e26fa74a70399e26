/*
 * Writes text to a StagedFile that replaces path only when every step succeeds. When a step fails,
 * the step becomes a verb in a one-line message.
 */
#include "tools/tournament/replace_file.h"

#include <cstdint>
#include <span>

#include "base/staged_file.h"

namespace {

// The report is for anyone to read, whatever the umask.
constexpr mode_t kReportMode = 0644;

// Maps the failed step to the verb of the message, so a failed flush reads "cannot flush PATH:
// REASON". Write and Close share "write".
const char* whatFailed(StagedFile::Step step) {
  switch (step) {
    case StagedFile::Step::Create:
      return "create a temporary file for";
    case StagedFile::Step::SetMode:
      return "set the mode of a temporary file for";
    case StagedFile::Step::Write:
    case StagedFile::Step::Close:
      return "write";
    case StagedFile::Step::Flush:
      return "flush";
    case StagedFile::Step::Place:
      return "replace";
  }
  return "write";
}

}  // namespace

std::string replaceFile(const std::string& path, std::string_view text) {
  StagedFile file(path, kReportMode);
  file.write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  // An empty result means the file was replaced; failure() is read only on the failing path.
  if (file.replaceDestination()) return "";
  const StagedFile::Failure& failure = *file.failure();
  return std::string("cannot ") + whatFailed(failure.step) + " " + path + ": " + failure.reason;
}
