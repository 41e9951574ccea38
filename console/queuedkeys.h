// Keys from a queue instead of a keyboard: the batch scorer types a log into
// the flow with it, and tests type their scripts.
#pragma once

#include <deque>
#include <string>

#include "console/keysource.h"

// Thrown when a key is wanted and the queue is empty: the run is over.
struct KeysRunOut {};

class QueuedKeys : public KeySource {
public:
    // A key as pollkey returns it: one character, or NUL and a scan code;
    // "" stands for a poll that finds no key.
    void push(std::string key) { keys_.push_back(std::move(key)); }
    // Each character of text as one key.
    void type(const std::string& text);
    std::string poll() override;
    std::string wait() override;
    size_t left() const { return keys_.size(); }

private:
    std::deque<std::string> keys_;
};
