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
