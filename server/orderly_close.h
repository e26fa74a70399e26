#pragma once

// Closes a socket after reading away what has come in unread, at most a few
// tens of KiB: a socket closed with unread input sends a reset instead of an
// orderly end, and the reset may discard the last bytes sent before they
// reach the peer.
void closeAfterUnreadInput(int socket);
