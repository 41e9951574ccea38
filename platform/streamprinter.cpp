#include "platform/streamprinter.h"

#include "platform/faults.h"

void StreamPrinter::print(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) throw PrinterFault{};
}

void StreamPrinter::close() {
    if (std::fflush(stream_) != 0) throw PrinterFault{};
}
