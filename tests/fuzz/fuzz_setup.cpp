#include "tests/fuzz/fuzz_setup.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "base/log.h"
#include "tests/support/scratch_folder.h"

namespace {

// In memory where the system offers it: on a disk, files rewritten for every
// input make each run wait for the filesystem.
ScratchFolder inMemoryWherePossible() {
  try {
    return ScratchFolder("/dev/shm");
  } catch (const std::system_error&) {
    return ScratchFolder();
  }
}

}  // namespace

void silenceLog() {
  if (std::FILE* sink = std::fopen("/dev/null", "w")) setLogStream(sink);
}

std::filesystem::path makeScratchFolder() {
  try {
    static const ScratchFolder folder = inMemoryWherePossible();
    return folder.path();
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "fuzz: cannot make a scratch folder: %s\n", error.what());
    std::exit(1);
  }
}
