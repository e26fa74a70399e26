/*
 * Chooses the search build once per process, on first use, and lets callers override it
 * afterwards. The choice lives in a function-local static atomic, so the first read runs
 * pathForThisMachine and later forced stores reach every reader.
 */
#include "ai/bits/search_path.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace {

SearchPath pathForThisMachine() {
  const char* cpu = std::getenv("TAMADROP_CPU");
  if (cpu != nullptr && std::string_view(cpu) == "baseline") return SearchPath::Portable;
  return processorRunsFastSearch() ? SearchPath::Fast : SearchPath::Portable;
}

std::atomic<SearchPath>& currentPath() {
  static std::atomic<SearchPath> path{pathForThisMachine()};
  return path;
}

}  // namespace

bool processorRunsFastSearch() {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi2") &&
         __builtin_cpu_supports("popcnt");
#else
  return false;
#endif
}

SearchPath searchPath() {
  return currentPath().load(std::memory_order_relaxed);
}

bool forceSearchPath(SearchPath path) {
  // Forcing Portable always succeeds, while Fast is refused when the processor lacks its
  // instructions.
  if (path == SearchPath::Fast && !processorRunsFastSearch()) return false;
  currentPath().store(path, std::memory_order_relaxed);
  return true;
}
