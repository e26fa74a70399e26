#pragma once

// Makes a write to a pipe or socket whose reader has gone fail with EPIPE
// instead of ending the program with SIGPIPE: a log collector that restarts,
// or a peer that hangs up, must not take the program down with it. Every
// program's main calls it first. Programs it starts inherit the ignored
// signal.
void ignoreBrokenPipes();
