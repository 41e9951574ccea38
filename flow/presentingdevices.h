// SPDX-License-Identifier: GPL-3.0-or-later
// The printer and the disk as the flow's steps use them: the screen is shown
// before every operation on them, so that the operator sees what the step has
// said (the finished field, "Saving data", "Loading data") for as long as the
// device takes. Showing an unchanged screen sends nothing.
#pragma once

#include <array>

#include "console/console.h"
#include "platform/disk.h"
#include "platform/printer.h"

namespace qrb::flow {

// What row 25 says while a line waits for the printer.
inline constexpr std::string_view printer_wait_note = "Waiting for the printer...";

// A line that keeps the program waiting puts the note on row 25 until it is
// printed or faults; then row 25 is as it was. The note is written into the
// cells directly, so the colours and the cursor of the step that prints are
// left as they were.
class PresentingPrinter : public platform::Printer {
public:
    PresentingPrinter(platform::Printer& printer, console::Console& console) : printer_(printer), console_(console) {
        printer_.when_waiting([this] { show_note(); });
    }
    ~PresentingPrinter() override { printer_.when_waiting(nullptr); }
    PresentingPrinter(const PresentingPrinter&) = delete;
    PresentingPrinter& operator=(const PresentingPrinter&) = delete;

    void print(std::string_view bytes) override {
        console_.present();
        const NoteTakenDown after{*this};
        printer_.print(bytes);
    }
    void close() override {
        console_.present();
        printer_.close();
    }

private:
    struct NoteTakenDown {
        explicit NoteTakenDown(PresentingPrinter& given) : printer(given) {}
        ~NoteTakenDown() { printer.take_note_down(); }
        NoteTakenDown(const NoteTakenDown&) = delete;
        NoteTakenDown& operator=(const NoteTakenDown&) = delete;
        PresentingPrinter& printer;
    };
    void show_note() {
        console::Screen& screen = console_.screen();
        for (int col = 1; col <= console::Screen::cols; ++col) {
            kept_[col - 1] = screen.at(console::Screen::rows, col);
            // The width of the other messages is blanked, as they blank it.
            if (col <= console::message_width) screen.at(console::Screen::rows, col) = console::Cell{' ', 7, false, 1};
        }
        for (std::size_t i = 0; i < printer_wait_note.size(); ++i)
            screen.at(console::Screen::rows, static_cast<int>(i) + 1) =
                console::Cell{static_cast<uint8_t>(printer_wait_note[i]), 7, false, 4};
        noted_ = true;
        console_.present();
    }
    void take_note_down() {
        if (!noted_) return;
        noted_ = false;
        for (int col = 1; col <= console::Screen::cols; ++col)
            console_.screen().at(console::Screen::rows, col) = kept_[col - 1];
        console_.present();
    }

    platform::Printer& printer_;
    console::Console& console_;
    std::array<console::Cell, console::Screen::cols> kept_{};  // row 25 under the note
    bool noted_ = false;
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
    bool plain_file(const std::string& name) override { return disk_.plain_file(name); }
    void append(const std::string& name, std::string_view bytes) override {
        console_.present();
        disk_.append(name, bytes);
    }
    void remove(const std::string& name) override { disk_.remove(name); }
    std::string set_aside(const std::string& name) override { return disk_.set_aside(name); }

private:
    platform::Disk& disk_;
    console::Console& console_;
};

}  // namespace qrb::flow
