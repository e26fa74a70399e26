/*
 * Keeps clients in a list ordered by when they were last heard, with a map from each client to its
 * list node, so touch, forget and quietest run without searching.
 */
#include "server/idle_tracker.h"

void IdleTracker::touch(ClientId client, Clock::time_point now) {
  const auto found = positions_.find(client);
  if (found == positions_.end()) {
    // A new client goes at the back with the time it was heard.
    positions_.emplace(client, order_.insert(order_.end(), {client, now}));
    return;
  }
  found->second->heard = now;
  // splice moves the node without invalidating its iterator, so the map entry stays valid; the
  // list stays in order only while each touch passes a time no earlier than the last.
  order_.splice(order_.end(), order_, found->second);
}

void IdleTracker::forget(ClientId client) {
  const auto found = positions_.find(client);
  if (found == positions_.end()) return;
  // The list node is erased through the stored iterator before the map entry that holds it.
  order_.erase(found->second);
  positions_.erase(found);
}

std::optional<std::pair<ClientId, Clock::time_point>> IdleTracker::quietest() const {
  if (order_.empty()) return std::nullopt;
  return std::make_pair(order_.front().client, order_.front().heard);
}
