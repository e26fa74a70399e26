#include "tests/fuzz/fuzz_setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

#include "base/log.h"

namespace {

std::filesystem::path gScratchFolder;

void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(gScratchFolder, ignored);
}

}  // namespace

void silenceLog() {
  if (std::FILE* sink = std::fopen("/dev/null", "w")) setLogStream(sink);
}

std::filesystem::path makeScratchFolder() {
  // In memory where the system offers it: on a disk, files rewritten for every
  // input make each run wait for the filesystem.
  for (const std::filesystem::path& parent :
       {std::filesystem::path("/dev/shm"), std::filesystem::temp_directory_path()}) {
    std::string pattern = (parent / "tamadrop-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) continue;
    gScratchFolder = pattern;
    std::atexit(removeScratchFolder);
    return gScratchFolder;
  }
  std::perror("fuzz: cannot make a scratch folder");
  std::exit(1);
}
