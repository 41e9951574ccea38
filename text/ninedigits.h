// A float as printf's "%.9g" writes it (nine significant digits, enough to
// name every 32-bit value), for the tab-separated output of the qrb command,
// and the whole numbers beside it.
#pragma once

// Writes the text into out, which must hold 32 characters, and returns the
// end of the text. No terminating zero is written.
char* writeninedigits(char* out, float value);

// An int's decimal text, as std::to_chars writes it; out must hold 16
// characters. Returns the end of the text.
char* writewhole(char* out, int value);
