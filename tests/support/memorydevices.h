// SPDX-License-Identifier: GPL-3.0-or-later
// A printer and a disk kept in memory, failing on demand.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "platform/disk.h"
#include "platform/faults.h"
#include "platform/printer.h"

namespace qrb::test {

class MemoryPrinter : public platform::Printer {
public:
    void print(std::string_view bytes) override {
        ++calls;
        if (stalls > 0 && note) {
            --stalls;
            note();
        }
        const bool due = (fail_at >= 0 && calls > fail_at) || (fail_when && fail_when(bytes));
        if (due && failures > 0) {
            --failures;
            throw platform::PrinterFault{};
        }
        output.append(bytes);
    }
    void close() override { ++closes; }
    void when_waiting(const std::function<void()>& told) override { note = told; }
    std::string output;
    int calls = 0;
    int closes = 0;
    int fail_at = -1;  // fail the prints after this many calls ...
    int failures = 0;  // ... this many times
    // or fail the prints whose bytes this picks, failures times
    std::function<bool(std::string_view)> fail_when;
    int stalls = 0;  // the next prints keep the program waiting: they give the note
    std::function<void()> note;
};

class MemoryDisk : public platform::Disk {
public:
    std::string read_all(const std::string& name) override {
        if (fail_code) throw platform::DiskFault{fail_code};
        const auto found = files.find(name);
        if (found == files.end()) throw platform::DiskFault{53};
        return found->second;
    }
    void replace(const std::string& name, std::string_view bytes) override {
        if (fail_code) throw platform::DiskFault{fail_code};
        files[name] = std::string(bytes);
    }
    bool read_finished_save() const override { return finished_save; }
    bool plain_file(const std::string& name) override { return !devices.contains(name); }
    void append(const std::string& name, std::string_view bytes) override {
        if (fail_code) throw platform::DiskFault{fail_code};
        if (append_fail_code) throw platform::DiskFault{append_fail_code};
        files[name].append(bytes);
        ++appends;
    }
    void remove(const std::string& name) override { files.erase(name); }
    std::string set_aside(const std::string& name) override {
        const auto found = files.find(name);
        if (found == files.end()) throw platform::DiskFault{53};
        std::string aside = name + ".BAD";
        for (int n = 2; files.contains(aside); ++n) aside = name + ".BAD" + std::to_string(n);
        files[aside] = found->second;
        files.erase(found);
        return aside;
    }
    std::map<std::string, std::string> files;
    std::set<std::string> devices;  // names that are devices, not files
    int16_t fail_code = 0;
    int16_t append_fail_code = 0;  // appends alone fail with this code
    int appends = 0;
    bool finished_save = false;  // what a load says of a save cut off in place
};

}  // namespace qrb::test
