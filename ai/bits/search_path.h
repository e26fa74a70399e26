#pragma once

// The search opponent comes in two builds (see search_build.h): the fast
// one needs AVX2, BMI2 and POPCNT; the portable one runs on every x86-64
// processor and answers exactly alike.
enum class SearchPath { Portable, Fast };

// Whether the processor has what the fast build needs; false where the fast
// build was not made.
bool processorRunsFastSearch();

// The build that searches: the fast one where the processor runs it, unless
// the environment variable TAMADROP_CPU was "baseline" when first asked or a
// path has been forced.
SearchPath searchPath();

// The build that searches from now on, for tests and benchmarks; false,
// changing nothing, when the processor cannot run it.
bool forceSearchPath(SearchPath path);

// Code outside the search calls it through a table of its entry points: a
// struct of function pointers whose static members kPortable and kFast are
// the tables of the two builds, each defined by its own build as
// TAMADROP_THIS_BUILD (search_build.h). The table of the build that
// searchPath() names:
template <typename EntryPoints>
const EntryPoints& onSearchPath() {
#if defined(TAMADROP_HAVE_FAST_SEARCH)
  if (searchPath() == SearchPath::Fast) return EntryPoints::kFast;
#endif
  return EntryPoints::kPortable;
}
