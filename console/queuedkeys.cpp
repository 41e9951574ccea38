#include "console/queuedkeys.h"

void QueuedKeys::type(const std::string& text) {
    for (char ch : text) keys_.push_back(std::string(1, ch));
}

std::string QueuedKeys::poll() {
    if (keys_.empty()) throw KeysRunOut{};
    std::string k = std::move(keys_.front());
    keys_.pop_front();
    return k;
}

std::string QueuedKeys::wait() {
    while (!keys_.empty() && keys_.front().empty()) keys_.pop_front();
    return poll();
}
