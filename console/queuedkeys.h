// SPDX-License-Identifier: GPL-3.0-or-later
// Keys from a queue instead of a keyboard: the batch scorer types a log into
// the flow with it, and tests type their scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/keysource.h"

namespace qrb::console {

// Thrown when a key is wanted and the queue is empty: the run is over.
struct KeysRunOut {};

class QueuedKeys : public KeySource {
public:
    // A key as pollkey returns it: one character, or NUL and a scan code;
    // "" stands for a poll that finds no key.
    void push(std::string_view key);
    // Each character of text as one key.
    void type(std::string_view text);
    std::string poll() override;
    std::string wait() override;
    // The keys typed ahead are those before the next poll that finds none.
    void discard() override;
    std::size_t left() const { return lengths_.size() - next_; }

protected:
    // Whether a key of the queue is one the operator typed, and so thrown
    // away by discard(); "" (a poll that finds none) is not.
    virtual bool typed(std::string_view key) const { return !key.empty(); }

private:
    // The keys one after the other in one text, and the length of each: a
    // whole log typed in is one string, not a string for every key.
    std::string bytes_;
    std::vector<uint32_t> lengths_;
    std::size_t next_ = 0;  // the next key to take
    std::size_t at_ = 0;    // where it starts in bytes_
};

}  // namespace qrb::console
