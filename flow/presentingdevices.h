// SPDX-License-Identifier: GPL-3.0-or-later
// The printer and the disk as the flow's steps use them: the screen is shown
// before every operation on them, so that the operator sees what the step has
// said (the finished field, "Saving data", "Loading data") for as long as the
// device takes. Showing an unchanged screen sends nothing.
#pragma once

#include "console/console.h"
#include "platform/disk.h"
#include "platform/printer.h"

namespace qrb::flow {

class PresentingPrinter : public platform::Printer {
public:
    PresentingPrinter(platform::Printer& printer, console::Console& console) : printer_(printer), console_(console) {}
    void print(std::string_view bytes) override {
        console_.present();
        printer_.print(bytes);
    }
    void close() override {
        console_.present();
        printer_.close();
    }

private:
    platform::Printer& printer_;
    console::Console& console_;
};

class PresentingDisk : public platform::Disk {
public:
    PresentingDisk(platform::Disk& disk, console::Console& console) : disk_(disk), console_(console) {}
    std::string read_all(const std::string& name) override {
        console_.present();
        return disk_.read_all(name);
    }
    void replace(const std::string& name, std::string_view bytes) override {
        console_.present();
        disk_.replace(name, bytes);
    }
    bool read_finished_save() const override { return disk_.read_finished_save(); }

private:
    platform::Disk& disk_;
    console::Console& console_;
};

}  // namespace qrb::flow
