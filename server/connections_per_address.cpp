/*
 * Counts open connections per address in a map. An entry is erased when its count drops to 0, so
 * the map holds only addresses that have connections open.
 */
#include "server/connections_per_address.h"

bool ConnectionsPerAddress::admit(uint32_t address) {
  if (limit_ == 0) return true;
  // A new address gets a zero count here, and since the limit is positive it is then raised to 1.
  int32_t& open = open_[address];
  if (open >= limit_) return false;
  ++open;
  return true;
}

void ConnectionsPerAddress::release(uint32_t address) {
  const auto found = open_.find(address);
  // An address that was never counted is ignored, as when the limit is 0.
  if (found == open_.end()) return;
  if (--found->second == 0) open_.erase(found);
}
