// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/queuedkeys.h"

namespace qrb::console {

void QueuedKeys::push(std::string_view key) {
    bytes_ += key;
    lengths_.push_back(static_cast<uint32_t>(key.size()));
}

void QueuedKeys::type(std::string_view text) {
    bytes_ += text;
    lengths_.insert(lengths_.end(), text.size(), 1);
}

std::string QueuedKeys::poll() {
    if (next_ == lengths_.size()) throw KeysRunOut{};
    // An empty entry is used up too, and gives "".
    const std::size_t length = lengths_[next_++];
    std::string key = bytes_.substr(at_, length);
    at_ += length;
    return key;
}

void QueuedKeys::discard() {
    // The first key typed() refuses, such as an empty one, ends the loop and stays queued.
    while (next_ < lengths_.size() && typed(std::string_view(bytes_).substr(at_, lengths_[next_])))
        at_ += lengths_[next_++];
}

// Skipped entries hold no bytes, so at_ needs no move; with nothing else left, poll() throws
// KeysRunOut.
std::string QueuedKeys::wait() {
    while (next_ < lengths_.size() && lengths_[next_] == 0) ++next_;
    return poll();
}

}  // namespace qrb::console
