// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the values of a data file one after another: numbers, text fields
// and whole callsign lines, each by its own rule. The file ends at its last
// byte or at the first Ctrl-Z (26). Every failure throws DiskFault: end of
// file before a value has begun, a number that does not fit its field, a
// number field that holds no number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qrb::store {

class FieldReader {
public:
    explicit FieldReader(std::string_view bytes);

    float read_float();      // the nearest 32-bit float
    int16_t read_integer();  // rounded, halves to even; 16-bit range
    int32_t read_long();     // rounded, halves to even; 32-bit range
    std::string read_text(); // quoted, or up to a comma or CR, trimmed
    std::string read_line(); // everything up to CR, NUL bytes dropped

private:
    std::string_view number_field();
    int64_t read_whole(int64_t lowest, int64_t highest);
    void skip_blanks();
    void end_line();   // a CR, with the LF after it
    void end_field();  // one comma, or a CR LF
    void end_value();  // blanks, then one comma or CR LF
    void require_value() const;
    bool at(char c) const { return pos_ < data_.size() && data_[pos_] == c; }

    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace qrb::store
