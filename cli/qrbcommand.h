// "qrbtally qrb": distance, bearing and points of locator pairs.
#pragma once

#include <cstdio>

// args are the words after "qrb"; returns the exit status.
int qrbcommand(int argc, char** argv);

// The same on given streams, so that it can run in-process: pairs are read
// from `in` when the only locator word is "-". Returns the exit status: 0,
// 2 for a bad option or locator (the rest of the input is still scored), 1
// when output failed.
int qrbcommand(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);
