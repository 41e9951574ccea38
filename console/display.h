// SPDX-License-Identifier: GPL-3.0-or-later
// Where the cell screen is seen. The terminal shows what changed whenever it
// waits for a key; before an operation that can take time (a save, a load, a
// line to the printer) the flow asks for the screen to be shown at once, so
// that what it says meanwhile ("Saving data") is seen while it is true.
#pragma once

namespace qrb::console {

class Display {
public:
    virtual ~Display() = default;
    // Brings what is seen up to date with the cell screen.
    virtual void present() = 0;
};

}  // namespace qrb::console
