// The printer and the disk as the flow's steps use them: the screen is shown
// before every operation on them, so that the operator sees what the step has
// said (the finished field, "Saving data", "Loading data") for as long as the
// device takes. Showing an unchanged screen sends nothing.
#pragma once

#include "console/console.h"
#include "platform/disk.h"
#include "platform/printer.h"

class PresentingPrinter : public Printer {
public:
    PresentingPrinter(Printer& printer, Console& console) : printer_(printer), console_(console) {}
    void print(std::string_view bytes) override {
        console_.present();
        printer_.print(bytes);
    }
    void close() override {
        console_.present();
        printer_.close();
    }

private:
    Printer& printer_;
    Console& console_;
};

class PresentingDisk : public Disk {
public:
    PresentingDisk(Disk& disk, Console& console) : disk_(disk), console_(console) {}
    std::string readall(const std::string& name) override {
        console_.present();
        return disk_.readall(name);
    }
    void replace(const std::string& name, std::string_view bytes) override {
        console_.present();
        disk_.replace(name, bytes);
    }

private:
    Disk& disk_;
    Console& console_;
};
