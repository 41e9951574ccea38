/*
 * Cuts fields out of one view of bytes with a single cursor, pos_, which moves forward through
 * every read. Each public read takes its value and then the delimiter after it, so calls must
 * follow the order of the data. The bytes are viewed, not copied, and must outlive the reader.
 */
#include "store/fieldreader.h"

#include "platform/errcodes.h"
#include "platform/faults.h"
#include "store/decimaltext.h"

namespace {
constexpr char ctrlz = 26;
constexpr char cr = 13;
constexpr char lf = 10;

}  // namespace

FieldReader::FieldReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(ctrlz))) {}

void FieldReader::skipblanks() {
    while (at(' ')) ++pos_;
}

// An empty field passes, since its comma or CR is still a byte; blanks skipped up to the end do
// not.
void FieldReader::requirevalue() const {
    if (pos_ >= data_.size()) diskfault(diskcodes::endoffile);
}

void FieldReader::endline() {
    if (at(cr)) {
        ++pos_;
        if (at(lf)) ++pos_;
    }
}

void FieldReader::endfield() {
    if (at(','))
        ++pos_;
    else
        endline();
}

void FieldReader::endvalue() {
    skipblanks();
    endfield();
}

// For "12 ,5" this returns "12" and leaves pos_ on the 5; for ",5" it returns an empty field,
// which parsedecimal rejects.
std::string_view FieldReader::numberfield() {
    skipblanks();
    requirevalue();
    const size_t start = pos_;
    while (pos_ < data_.size() && !at(' ') && !at(',') && !at(cr)) ++pos_;
    const std::string_view field = data_.substr(start, pos_ - start);
    endvalue();
    return field;
}

float FieldReader::readfloat() {
    const auto number = parsedecimal(numberfield());
    if (!number) diskfault(diskcodes::notanumber);
    const auto value = nearestfloat(*number);
    if (!value) diskfault(diskcodes::overflow);
    return *value;
}

// The range applies after rounding: as a 16-bit field 32767.4 gives 32767, but 32767.5 goes to the
// even 32768 and faults as overflow.
int64_t FieldReader::readwhole(int64_t lowest, int64_t highest) {
    const auto number = parsedecimal(numberfield());
    if (!number) diskfault(diskcodes::notanumber);
    const auto value = roundedwhole(*number, lowest, highest);
    if (!value) diskfault(diskcodes::overflow);
    return *value;
}

int16_t FieldReader::readinteger() { return static_cast<int16_t>(readwhole(INT16_MIN, INT16_MAX)); }
int32_t FieldReader::readlong() { return static_cast<int32_t>(readwhole(INT32_MIN, INT32_MAX)); }

std::string FieldReader::readtext() {
    skipblanks();
    requirevalue();
    if (at('"')) {
        const size_t start = ++pos_;
        // Commas and CRs inside quotes are text; without a closing quote the value runs to the end
        // of the data.
        const size_t close = data_.find('"', start);
        std::string value(data_.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start));
        pos_ = close == std::string_view::npos ? data_.size() : close + 1;
        endvalue();
        return value;
    }
    const size_t start = pos_;
    while (pos_ < data_.size() && !at(',') && !at(cr)) ++pos_;
    std::string_view value = data_.substr(start, pos_ - start);
    endfield();
    // Leading tabs and LFs go too, but at the end only blanks are trimmed.
    const size_t first = value.find_first_not_of(" \t\n");
    value.remove_prefix(first == std::string_view::npos ? value.size() : first);
    const size_t last = value.find_last_not_of(' ');
    value = value.substr(0, last == std::string_view::npos ? 0 : last + 1);
    return std::string(value);
}

std::string FieldReader::readline() {
    requirevalue();
    std::string value;
    while (pos_ < data_.size() && !at(cr)) {
        if (data_[pos_] != '\0') value += data_[pos_];
        ++pos_;
    }
    endline();
    return value;
}
