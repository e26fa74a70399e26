#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/field.h"

// Fields in the tests are written the way they look on screen: one string of
// six characters per row, the TOP row first and row 1 last. Fewer than 13
// strings fill only the bottom rows, so {"..1...", "1111.."} puts a colour-1
// Zeru at (3, 2) and four of them in row 1.
// Characters: '.' empty, '1' to '4' the colours, 'x' ojama.
inline Field fieldFromRows(std::initializer_list<std::string_view> rows) {
  Field field{};
  if (rows.size() > static_cast<size_t>(kRows)) ADD_FAILURE() << "more than 13 rows";
  int32_t row = static_cast<int32_t>(rows.size());
  for (std::string_view text : rows) {
    if (text.size() != static_cast<size_t>(kColumns)) ADD_FAILURE() << "row '" << text << "'";
    for (int32_t column = 1; column <= kColumns && column <= static_cast<int32_t>(text.size());
         ++column) {
      const char c = text[column - 1];
      int32_t code = kEmpty;
      if (c >= '1' && c <= '4') {
        code = c - '0';
      } else if (c == 'x') {
        code = kOjama;
      } else if (c != '.') {
        ADD_FAILURE() << "unknown cell '" << c << "'";
      }
      field[cellIndex(column, row)] = code;
    }
    --row;
  }
  return field;
}

// All 13 rows, top row first, one line each: compare these so that a failure
// prints both grids.
inline std::string rowsOf(const Field& field) {
  std::string text;
  for (int32_t row = kRows; row >= 1; --row) {
    for (int32_t column = 1; column <= kColumns; ++column) {
      const int32_t code = field[cellIndex(column, row)];
      if (code == kEmpty) {
        text += '.';
      } else if (code == kOjama) {
        text += 'x';
      } else if (isColour(code)) {
        text += static_cast<char>('0' + code);
      } else {
        text += '?';
      }
    }
    text += '\n';
  }
  return text;
}

inline std::string rowsOf(std::initializer_list<std::string_view> rows) {
  return rowsOf(fieldFromRows(rows));
}

// A field whose every cell holds ojama.
inline Field ojamaField() {
  Field field;
  field.fill(kOjama);
  return field;
}

// Stacks `count` ojama from row 1 up in the column, over whatever is there.
inline void stackOjama(Field& field, int32_t column, int32_t count) {
  for (int32_t row = 1; row <= count; ++row) field[cellIndex(column, row)] = kOjama;
}
