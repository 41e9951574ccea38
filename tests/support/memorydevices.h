// A printer and a disk kept in memory, failing on demand.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/disk.h"
#include "platform/faults.h"
#include "platform/printer.h"

class MemoryPrinter : public Printer {
public:
    void print(std::string_view bytes) override {
        ++calls;
        const bool due = (failat >= 0 && calls > failat) || (failwhen && failwhen(bytes));
        if (due && failures > 0) {
            --failures;
            throw PrinterFault{};
        }
        output.append(bytes);
    }
    void close() override { ++closes; }
    std::string output;
    int calls = 0;
    int closes = 0;
    int failat = -1;   // fail the prints after this many calls ...
    int failures = 0;  // ... this many times
    // or fail the prints whose bytes this picks, failures times
    std::function<bool(std::string_view)> failwhen;
};

class MemoryDisk : public Disk {
public:
    std::string readall(const std::string& name) override {
        if (failcode) throw DiskFault{failcode};
        const auto found = files.find(name);
        if (found == files.end()) throw DiskFault{53};
        return found->second;
    }
    void replace(const std::string& name, std::string_view bytes) override {
        if (failcode) throw DiskFault{failcode};
        files[name] = std::string(bytes);
    }
    std::map<std::string, std::string> files;
    int16_t failcode = 0;
};
