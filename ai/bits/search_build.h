#pragma once

// The search is compiled twice from the same sources: for baseline x86-64,
// and with AVX2, BMI2 and POPCNT (TAMADROP_SEARCH_FAST defined) for the
// processors that have them. The search's code lies between
// TAMADROP_SEARCH_BEGIN and TAMADROP_SEARCH_END, which put each build in a
// namespace of its own, so that the linker never takes one build's copy of an
// inline function for the other's; the namespace is inline, so that code of
// either build, and tests of the portable one, need not name it. The extra
// instructions are switched on for that code alone rather than for the whole
// file: what it uses from elsewhere (the standard library, the engine) is
// compiled as everywhere else, and the copies of it that the linker merges
// are all baseline.
//
// Code outside the search reaches each build through its table of entry
// points (see search_path.h), of which each build defines its own:
// TAMADROP_THIS_BUILD names that table, kFast or kPortable.
//
// Headers of the search include everything else before the BEGIN mark.
// Within the marks, functions that the compiler writes for itself (implicit
// constructors, instances of standard templates such as std::array's
// comparison) and friend functions defined inside a class are compiled
// without the extra instructions and cannot inline the search's own
// functions: hot code avoids them, and Bits has no constructor of its own.

#if defined(TAMADROP_SEARCH_FAST)

// clang-format off
#if defined(__clang__)
#define TAMADROP_SEARCH_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,bmi2,popcnt\"))), apply_to = function)") \
  inline namespace fast_search {
#define TAMADROP_SEARCH_END \
  } \
  _Pragma("clang attribute pop")
#else
#define TAMADROP_SEARCH_BEGIN \
  _Pragma("GCC push_options") \
  _Pragma("GCC target(\"avx2,bmi2,popcnt\")") \
  inline namespace fast_search {
#define TAMADROP_SEARCH_END \
  } \
  _Pragma("GCC pop_options")
#endif
// clang-format on

#define TAMADROP_THIS_BUILD kFast

#else

#define TAMADROP_SEARCH_BEGIN inline namespace portable_search {
#define TAMADROP_SEARCH_END }

#define TAMADROP_THIS_BUILD kPortable

#endif
