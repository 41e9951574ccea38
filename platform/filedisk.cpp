// Placeholder until the file-system layer lands.
#include "platform/filedisk.h"

#include <fstream>
#include <sstream>

#include "platform/faults.h"

std::string FileDisk::readall(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw DiskFault{53};
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void FileDisk::replace(const std::string& name, std::string_view bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) throw DiskFault{75};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw DiskFault{61};
}
