// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/fieldreader.h"

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "store/decimaltext.h"

namespace qrb::store {

namespace {
constexpr char ctrl_z = 26;
constexpr char cr = 13;
constexpr char lf = 10;

}  // namespace

// The view ends before the first Ctrl-Z; with none, find gives npos and substr keeps everything.
// Nothing is copied, so the caller's bytes must outlive the reader.
FieldReader::FieldReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(ctrl_z))) {}

void FieldReader::skip_blanks() {
    while (at(' ')) ++pos_;
}

// Only the end of the data faults here: an empty field before a comma or CR still counts as begun.
void FieldReader::require_value() const {
    if (pos_ >= data_.size()) platform::disk_fault(platform::disk_codes::end_of_file);
}

void FieldReader::end_line() {
    if (at(cr)) {
        ++pos_;
        if (at(lf)) ++pos_;
    }
}

// Takes one separator at most, so in "5,,7" the second comma stays and the next read finds an
// empty field.
void FieldReader::end_field() {
    if (at(','))
        ++pos_;
    else
        end_line();
}

void FieldReader::end_value() {
    skip_blanks();
    end_field();
}

// A blank ends a number as a comma does: "12 ,7" gives "12" and leaves the position at the 7,
// while "1 2" serves two reads. The position has moved on before the caller parses the field.
std::string_view FieldReader::number_field() {
    skip_blanks();
    require_value();
    const size_t start = pos_;
    while (pos_ < data_.size() && !at(' ') && !at(',') && !at(cr)) ++pos_;
    const std::string_view field = data_.substr(start, pos_ - start);
    end_value();
    return field;
}

float FieldReader::read_float() {
    const auto number = parse_decimal(number_field());
    // The dereference below relies on disk_fault throwing.
    if (!number) platform::disk_fault(platform::disk_codes::not_a_number);
    const auto value = nearest_float(*number);
    if (!value) platform::disk_fault(platform::disk_codes::overflow);
    return *value;
}

int64_t FieldReader::read_whole(int64_t lowest, int64_t highest) {
    const auto number = parse_decimal(number_field());
    if (!number) platform::disk_fault(platform::disk_codes::not_a_number);
    const auto value = rounded_whole(*number, lowest, highest);
    if (!value) platform::disk_fault(platform::disk_codes::overflow);
    return *value;
}

// The bounds passed to read_whole keep the cast from losing anything.
int16_t FieldReader::read_integer() { return static_cast<int16_t>(read_whole(INT16_MIN, INT16_MAX)); }
int32_t FieldReader::read_long() { return static_cast<int32_t>(read_whole(INT32_MIN, INT32_MAX)); }

std::string FieldReader::read_text() {
    skip_blanks();
    require_value();
    if (at('"')) {
        const size_t start = ++pos_;
        const size_t close = data_.find('"', start);
        // Commas, CRs and blanks inside the quotes are kept; without a closing quote the text runs
        // to the end of the data.
        std::string value(
            data_.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start));
        pos_ = close == std::string_view::npos ? data_.size() : close + 1;
        end_value();
        return value;
    }
    const size_t start = pos_;
    while (pos_ < data_.size() && !at(',') && !at(cr)) ++pos_;
    std::string_view value = data_.substr(start, pos_ - start);
    end_field();
    // Leading tabs and LFs go too, but at the end only blanks do.
    const size_t first = value.find_first_not_of(" \t\n");
    value.remove_prefix(first == std::string_view::npos ? value.size() : first);
    const size_t last = value.find_last_not_of(' ');
    value = value.substr(0, last == std::string_view::npos ? 0 : last + 1);
    return std::string(value);
}

std::string FieldReader::read_line() {
    require_value();
    std::string value;
    // Blanks, commas and quotes are plain characters here, and an empty line gives "" without a
    // fault.
    while (pos_ < data_.size() && !at(cr)) {
        if (data_[pos_] != '\0') value += data_[pos_];
        ++pos_;
    }
    end_line();
    return value;
}

}  // namespace qrb::store
