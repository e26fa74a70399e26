#pragma once

// Plays the fixed bench matches and prints the number of turns, the signature
// of their Histories and the time taken.
void runMatchBench();
