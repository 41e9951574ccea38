// Golden files: a screen dump (or any text) compared with a file kept in
// tests/data/golden; QRB_UPDATE_GOLDEN=1 writes the files anew instead.
#pragma once

#include <string>

// Returns "" when text matches the golden file, else a readable difference.
std::string goldendiff(const std::string& name, const std::string& text);
