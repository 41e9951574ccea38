/*
 * Turns the text of a contest log into contacts, plus notes on rows that were refused or read with
 * an assumption. readbatchlog drops a leading byte-order mark, cuts the text into rows and chooses
 * the EDI or the plain reader by the first row alone. Both readers go on past a bad row, so one
 * call reports every refusal. They count rows from 1 with blank ones included, so the numbers
 * match the input.
 */
#include "app/batchlog.h"

#include <cctype>
#include <sstream>

namespace {

std::string trim(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    // getline yields nothing after a final separator, so the empty last field is added here:
    // "a;b;" gives "a", "b" and "". A record ending in ';' thus keeps its full field count.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // getline cuts at '\n' only, so a CRLF file leaves a '\r' on each row.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

void readplain(const std::vector<std::string>& rows, BatchLog& log) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string line = trim(rows[i]);
        const int number = static_cast<int>(i + 1);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string call, locator, extra;
        words >> call >> locator;
        // Exactly two words pass: with one, locator stays empty; with three, extra can be read.
        if (locator.empty() || (words >> extra)) {
            log.notes.push_back({number, "expected CALLSIGN LOCATOR, got '" + line + "'", true});
            continue;
        }
        log.contacts.push_back({number, call, locator});
    }
}

void readedi(const std::vector<std::string>& rows, BatchLog& log) {
    log.edi = true;
    bool inrecords = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string line = trim(rows[i]);
        const int number = static_cast<int>(i + 1);
        if (line.empty()) continue;
        if (line[0] == '[') {
            // Only the start is compared, so a count after the name, as in "[QSORecords;12]",
            // still matches. Any other bracketed row ends the records.
            inrecords = line.rfind("[QSORecords", 0) == 0;
            continue;
        }
        if (!inrecords) {
            if (line.rfind("PWWLo=", 0) == 0) log.homelocator = trim(line.substr(6));
            if (line.rfind("PBand=", 0) == 0) {
                log.bandtext = trim(line.substr(6));
                log.band = edibandmhz(log.bandtext);
            }
            continue;
        }
        const std::vector<std::string> fields = split(line, ';');
        // The callsign is field 2 and the locator field 9, counted from 0, so a shorter record
        // can't be indexed.
        if (fields.size() < 10 || trim(fields[2]).empty()) {
            log.notes.push_back({number, "not a QSO record: '" + line + "'", true});
            continue;
        }
        std::string locator = trim(fields[9]);
        if (locator.empty()) {
            // The contact is kept, and its note is marked as not refused.
            locator = "NIL";
            log.notes.push_back({number, "no received locator; logged as NIL", false});
        }
        log.contacts.push_back({number, trim(fields[2]), locator});
    }
}

}  // namespace

int edibandmhz(const std::string& value) {
    std::string v;
    for (char ch : value)
        if (!std::isspace(static_cast<unsigned char>(ch))) v.push_back(static_cast<char>(std::toupper(ch)));
    struct Band {
        const char* text;
        int mhz;
    } bands[] = {{"50MHZ", 50},   {"70MHZ", 70},     {"144MHZ", 144},  {"145MHZ", 144},
                 {"432MHZ", 432}, {"435MHZ", 432},   {"1,3GHZ", 1296}, {"1.3GHZ", 1296},
                 {"1296MHZ", 1296}, {"6M", 50},      {"4M", 70},       {"2M", 144},
                 {"70CM", 432},   {"23CM", 1296}};
    // The whole text must match once blanks are gone and letters raised: "1,3 GHz" becomes
    // "1,3GHZ" and gives 1296, and "145 MHz" gives 144.
    for (const Band& b : bands)
        if (v == b.text) return b.mhz;
    return 0;
}

BatchLog readbatchlog(const std::string& text) {
    BatchLog log;
    // A byte-order mark some editors put first is not part of the log.
    const std::string_view bom = "\xEF\xBB\xBF";
    const std::vector<std::string> rows = lines(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
    if (!rows.empty() && trim(rows[0]).rfind("[REG1TEST;1]", 0) == 0)
        readedi(rows, log);
    else
        readplain(rows, log);
    return log;
}
