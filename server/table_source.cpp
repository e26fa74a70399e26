/*
 * Draws each match's NextTable in turn; a seed N gives match k the table of seed N + k, and the
 * count advances even without a seed.
 */
#include "server/table_source.h"

#include "engine/seeded_next_table.h"

NextTable TableSource::nextMatchTable() {
  const uint32_t match = matchesDrawn_++;
  if (!seed_) return NextTable();
  return seededNextTable(*seed_ + match);
}
