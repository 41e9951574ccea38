// SPDX-License-Identifier: GPL-3.0-or-later
#include "edi/logwriters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "edi/editime.h"
#include "text/ascii.h"

namespace qrb::edi {

namespace {

// A field as a reader takes it back whole: control bytes become blanks,
// blanks around it go, and `cut` (a byte that would end the field) becomes
// `instead`.
std::string clean(std::string_view value, char cut = '\0', char instead = '\0') {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        const char shown = byte < 0x20 || byte == 0x7F ? ' ' : c;
        // The comparison is with the byte already shown as a blank, so with a blank as `cut` a tab
        // is replaced too. A NUL as `cut` means that nothing is replaced. Bytes from 0x80 up pass
        // unchanged, which keeps UTF-8 text whole.
        out += cut != '\0' && shown == cut ? instead : shown;
    }
    const std::size_t first = out.find_first_not_of(' ');
    // Nothing but blanks, or nothing at all: without this return substr() would be given npos as
    // its start and throw.
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// One band under its three names, searched by any of them. The number is compared for equality, so
// it has to be exactly the one edi_band_mhz() gives for the band: 1296, not 1300.
struct BandName {
    int mhz;
    const char* adif;
    const char* cabrillo;
};

// ADIF 3's band names and Cabrillo 3.0's VHF designators (75G holds the
// 76 GHz band).
constexpr std::array<BandName, 15> band_names = {{{50, "6m", "50"},
                                                   {70, "4m", "70"},
                                                   {144, "2m", "144"},
                                                   {432, "70cm", "432"},
                                                   {1296, "23cm", "1.2G"},
                                                   {2320, "13cm", "2.3G"},
                                                   {3400, "9cm", "3.4G"},
                                                   {5760, "6cm", "5.7G"},
                                                   {10368, "3cm", "10G"},
                                                   {24048, "1.25cm", "24G"},
                                                   {47088, "6mm", "47G"},
                                                   {76032, "4mm", "75G"},
                                                   {122250, "2.5mm", "122G"},
                                                   {134000, "2mm", "134G"},
                                                   {241000, "1mm", "241G"}}};

// One REG1TEST mode code with its ADIF and Cabrillo names. Several codes share a name, so going
// from a name back to a code is not unique.
struct ModeName {
    const char* code;
    const char* adif;
    const char* cabrillo;
};

// The order matters to edi_mode_code(), which takes the first row with a matching ADIF name: SSB
// gives 1 and not 3, CW gives 2 and not 4.
constexpr std::array<ModeName, 9> mode_names = {{{"1", "SSB", "PH"},
                                                  {"2", "CW", "CW"},
                                                  {"3", "SSB", "PH"},
                                                  {"4", "CW", "CW"},
                                                  {"5", "AM", "PH"},
                                                  {"6", "FM", "FM"},
                                                  {"7", "RTTY", "RY"},
                                                  {"8", "SSTV", "DG"},
                                                  {"9", "ATV", "DG"}}};

// The pointer is into the constant table, so it stays valid and is not to be freed; nullptr means
// a code outside 1 to 9, an empty one included.
const ModeName* mode_of(std::string_view code) {
    for (const ModeName& m : mode_names)
        if (code == m.code) return &m;
    return nullptr;
}

int log_band(const EdiLog& log) { return edi_band_mhz(log.header.value("PBand")); }

// The date is the first field of a record line, so it alone decides how the line begins; that is
// why it has guards the other fields go without.
std::string edi_date(const EdiQso& qso) {
    const std::string date = full_date(qso.date);
    // Both forms end as YYMMDD: 260502 is first widened to 20260502 and then loses its first two
    // digits again, and 20260502 loses them directly.
    if (qso.good_time && date.size() == 8) return date.substr(2);
    // Written as it was, but never so that the line reads as a section
    // ("[...") or a header line ("KEY=...").
    std::string text = clean(qso.date, ';', ',');
    for (char& c : text)
        if (c == '=') c = '-';
    if (!text.empty() && text.front() == '[') text.front() = '(';
    return text;
}

// The length is counted in bytes from the value as given, so the value must be cleaned before the
// call. K1ABC as CALL becomes "<CALL:5>K1ABC "; the last blank lies outside the count and only
// parts the fields. As a reader goes by the length, a '<' inside a value needs no escape. An empty
// value writes no field.
void adif_field(std::string& out, std::string_view name, std::string_view value) {
    if (value.empty()) return;
    out += '<';
    out += name;
    out += ':';
    out += std::to_string(value.size());
    out += '>';
    out += value;
    out += ' ';
}

// A Cabrillo word: blanks inside become '_', an empty one '-'.
std::string word(std::string_view value) {
    std::string w = clean(value, ' ', '_');
    // Columns of a QSO line are told apart by blanks, so an empty value must still leave a word;
    // without the '-' every later column would move one place to the left.
    return w.empty() ? "-" : w;
}

}  // namespace

// Applies the same 20YY rule as edi_minute(). Anything but six digits comes back unchanged, a
// malformed date too, so callers test the size before they cut the result up.
std::string full_date(std::string_view date) {
    if (date.size() == 6 && text::all_digits(date)) return "20" + std::string(date);
    return std::string(date);
}

// Gives "" for a band not in the table; in the log header that leaves the band line out, while on
// a QSO line word() turns it into '-'.
std::string cabrillo_band(int band) {
    for (const BandName& b : band_names)
        if (b.mhz == band) return b.cabrillo;
    return "";
}

// Takes either a designator or a frequency in kHz. The table is tried first, so 144 is the 2 m
// band and not 144 kHz; only what matches no designator is read as a number.
int cabrillo_band_mhz(std::string_view designator) {
    for (const BandName& b : band_names)
        if (text::same_ignoring_case(designator, b.cabrillo)) return b.mhz;
    // 222 and 902 MHz are American bands no Region 1 rule scores.
    long khz = 0;
    const char* end = designator.data() + designator.size();
    const auto [stop, ec] = std::from_chars(designator.data(), end, khz);
    // The whole text must be a number: empty text, trailing letters or a number too large for long
    // all give 0, as does less than 1 MHz.
    if (ec != std::errc() || stop != end || khz < 1000) return 0;
    // The frequency is handed on in MHz with one decimal, cut off and not rounded: 144370 gives
    // 144 and 370 / 100 = 3, so "144.3".
    return edi_band_mhz(std::to_string(khz / 1000) + "." + std::to_string(khz % 1000 / 100));
}

std::string adif_band(int band) {
    for (const BandName& b : band_names)
        if (b.mhz == band) return b.adif;
    return "";
}

// Case does not matter, so "70CM" gives 432. A band missing from the table, such as 20m, gives 0.
int adif_band_mhz(std::string_view band) {
    for (const BandName& b : band_names)
        if (text::same_ignoring_case(band, b.adif)) return b.mhz;
    return 0;
}

// An unknown code gives "", and adif_field() then leaves MODE out of the record.
std::string adif_mode(std::string_view code) {
    const ModeName* m = mode_of(code);
    return m ? m->adif : "";
}

// Unlike adif_mode() this never returns "", because the mode is a fixed column of the QSO line and
// is appended there without going through word().
std::string cabrillo_mode(std::string_view code) {
    const ModeName* m = mode_of(code);
    return m ? m->cabrillo : "PH";
}

std::string edi_mode_code(std::string_view mode) {
    const std::string upper = text::uppercase(mode);
    // Phone in Cabrillo; the sidebands and digital voice in ADIF.
    if (upper == "PH" || upper == "USB" || upper == "LSB") return "1";
    // The loop below searches only the ADIF names, where this mode is RTTY, so the Cabrillo name
    // needs its own test. CW and FM are spelled alike in both and need none.
    if (upper == "RY") return "7";
    for (const ModeName& m : mode_names)
        if (upper == m.adif) return m.code;
    return "";
}

std::string edi_text(const EdiLog& log) {
    // The keys of the REG1TEST header in their order; those marked are
    // written even when unknown.
    struct Key {
        const char* name;
        bool always;
    };
    static constexpr std::array<Key, 36> keys = {
        {{"TName", true},  {"TDate", true},  {"PCall", true},  {"PWWLo", true},  {"PExch", false}, {"PAdr1", false},
         {"PAdr2", false}, {"PSect", true},  {"PBand", true},  {"PClub", false}, {"RName", false}, {"RCall", false},
         {"RAdr1", false}, {"RAdr2", false}, {"RPoCo", false}, {"RCity", false}, {"RCoun", false}, {"RPhon", false},
         {"RHBBS", false}, {"MOpe1", false}, {"MOpe2", false}, {"STXEq", false}, {"SPowe", false}, {"SRXEq", false},
         {"SAnte", false}, {"SAntH", false}, {"CQSOs", true},  {"CQSOP", true},  {"CWWLs", false}, {"CWWLB", false},
         {"CExcs", false}, {"CExcB", false}, {"CDXCs", false}, {"CDXCB", false}, {"CToSc", true},  {"CODXC", true}}};
    std::string out = "[REG1TEST;1]\r\n";
    // Cleaning turns a CR or LF inside a value into a blank, so a value cannot break off its line
    // and start a header key or a section of its own.
    const auto line = [&](std::string_view key, std::string_view value) {
        out += key;
        out += '=';
        out += clean(value);
        out += "\r\n";
    };
    // Ignores case, so a field named "pcall" counts as PCall and is not written again among the
    // logger's own keys.
    const auto known = [&](std::string_view key) {
        return std::any_of(keys.begin(), keys.end(), [&](const Key& k) { return text::same_ignoring_case(k.name, key); });
    };
    // Walks the table and not the log's fields, which fixes the order of the output and writes
    // each known key at most once, even if the log repeats it.
    for (const Key& key : keys) {
        if (const EdiField* field = log.header.find(key.name))
            line(key.name, field->value);
        else if (key.always)
            line(key.name, "");
    }
    // The logger's own keys (SProg, ...), after the known ones.
    for (const EdiField& field : log.header.fields)
        if (!known(field.key) && !field.key.empty() && std::all_of(field.key.begin(), field.key.end(), text::is_letter_or_digit))
            line(field.key, field.value);
    // The count comes from the records about to be written, not from anything the header claims.
    out += "[Remarks]\r\n[QSORecords;" + std::to_string(log.qsos.size()) + "]\r\n";
    for (const EdiQso& qso : log.qsos) {
        // The position alone tells a reader what a field is, so empty ones keep their place and
        // the order must not change. In each text field a ';' becomes ',', as it would otherwise
        // split the field and shift those after it.
        const std::array<std::string, 15> fields = {edi_date(qso),
                                                    clean(qso.time, ';', ','),
                                                    clean(qso.call, ';', ','),
                                                    clean(qso.mode, ';', ','),
                                                    clean(qso.sent_rst, ';', ','),
                                                    clean(qso.sent_serial, ';', ','),
                                                    clean(qso.received_rst, ';', ','),
                                                    clean(qso.received_serial, ';', ','),
                                                    clean(qso.exchange, ';', ','),
                                                    clean(qso.locator, ';', ','),
                                                    clean(qso.claimed_text, ';', ','),
                                                    qso.new_exchange ? "N" : "",
                                                    qso.new_locator ? "N" : "",
                                                    qso.new_dxcc ? "N" : "",
                                                    qso.dupe ? "D" : ""};
        // The separator goes before every field but the first, so a record has 14 semicolons even
        // when its last fields are empty.
        for (std::size_t n = 0; n < fields.size(); ++n) out += (n ? ";" : "") + fields[n];
        out += "\r\n";
    }
    // A ']' in the call would close the section mark early, so it becomes a blank.
    out += "[END;" + clean(log.header.value("PCall"), ']', ' ') + "]\r\n";
    return out;
}

// Writes all logs as one run of records under one header. ADIF has no header per log, so what
// belongs to a log (call, locator, section, contest, period) is repeated in each of its records,
// which lets a reader sort them into logs again.
std::string adif_text(const std::vector<EdiLog>& logs) {
    // ADIF takes a file that starts with '<' as having no header, so some free text has to come
    // before the first field.
    std::string out = "ADIF log written by qrbtally\r\n";
    adif_field(out, "ADIF_VER", "3.1.4");
    adif_field(out, "PROGRAMID", "qrbtally");
    out += "<EOH>\r\n";
    for (const EdiLog& log : logs) {
        const std::string band = adif_band(log_band(log));
        const std::string call = clean(log.header.value("PCall"));
        const std::string home = clean(log.header.value("PWWLo"));
        const std::string section = clean(log.header.value("PSect"));
        const std::string contest = clean(log.header.value("TName"));
        const std::string operators = clean(log.header.value("MOpe1"));
        const std::string period = clean(log.header.value("TDate"));
        for (const EdiQso& qso : log.qsos) {
            adif_field(out, "QSO_DATE", clean(full_date(qso.date)));
            adif_field(out, "TIME_ON", clean(qso.time));
            adif_field(out, "CALL", clean(qso.call));
            adif_field(out, "BAND", band);
            adif_field(out, "MODE", adif_mode(qso.mode));
            adif_field(out, "RST_SENT", clean(qso.sent_rst));
            const std::string sent = clean(qso.sent_serial);
            // STX and SRX are numeric in ADIF, so only a serial made of digits goes there: 001
            // becomes STX, 12A becomes STX_STRING.
            adif_field(out, text::all_digits(sent) ? "STX" : "STX_STRING", sent);
            adif_field(out, "RST_RCVD", clean(qso.received_rst));
            const std::string received = clean(qso.received_serial);
            adif_field(out, text::all_digits(received) ? "SRX" : "SRX_STRING", received);
            // SRX_STRING is free only when the received serial did not take it, so a record never
            // holds the field twice: serial 001 with exchange A12 gives SRX 001 and SRX_STRING
            // A12.
            if (text::all_digits(received) || received.empty()) adif_field(out, "SRX_STRING", clean(qso.exchange));
            adif_field(out, "GRIDSQUARE", clean(qso.locator));
            adif_field(out, "STATION_CALLSIGN", call);
            adif_field(out, "MY_GRIDSQUARE", home);
            adif_field(out, "OPERATOR", operators);
            adif_field(out, "CONTEST_ID", contest);
            // ADIF reserves names of the form APP_, program, field for a program's own data; these
            // carry header and record values of the EDI log.
            adif_field(out, "APP_QRBTALLY_PSECT", section);
            adif_field(out, "APP_QRBTALLY_TDATE", period);
            adif_field(out, "APP_QRBTALLY_POINTS", clean(qso.claimed_text));
            if (qso.dupe) adif_field(out, "APP_QRBTALLY_DUPE", "D");
            out += "<EOR>\r\n";
        }
    }
    return out;
}

// One Cabrillo file for all logs: the header is filled from the first log, apart from the band and
// the summed score, while the QSO lines take call, locator and band from the log they belong to.
std::string cabrillo_text(const std::vector<EdiLog>& logs, CabrilloExchange exchange) {
    // Serves as the header when there are no logs. It is a named object because `first` is a
    // reference and must have something to refer to until the function returns.
    const EdiHeader none;
    const EdiHeader& first = logs.empty() ? none : logs.front().header;
    const std::string call = word(first.value("PCall"));
    const std::string home = word(first.value("PWWLo"));
    long claimed = 0;
    // Tells a claimed score of 0, which is written, from no readable claim at all, which leaves
    // the line out.
    bool claims = false;
    for (const EdiLog& log : logs) {
        long score = 0;
        const std::string text = log.header.value("CToSc");
        const auto [stop, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
        // Only a claim that is a number to its last byte is added; one such as "1234 pts" is
        // passed over, and the sum then covers the other logs.
        if (ec == std::errc() && stop == text.data() + text.size()) {
            claimed += score;
            claims = true;
        }
    }
    std::string out = "START-OF-LOG: 3.0\r\n";
    const auto tag = [&](std::string_view name, std::string_view value) {
        // Headers without a value are left out. CALLSIGN and GRID-LOCATOR went through word() and
        // so are written even when unknown, as '-'.
        if (value.empty()) return;
        out += name;
        out += ": ";
        out += clean(value);
        out += "\r\n";
    };
    tag("CREATED-BY", "qrbtally");
    tag("CONTEST", first.value("TName"));
    tag("CALLSIGN", call);
    tag("GRID-LOCATOR", home);
    // A band is named only for a single log; several logs, or none, give ALL.
    tag("CATEGORY-BAND", logs.size() == 1 ? cabrillo_band(log_band(logs.front())) : std::string("ALL"));
    // Cabrillo readers ignore headers that start with X-, so these two can carry EDI values the
    // format has no tag for.
    tag("X-QRBTALLY-SECTION", first.value("PSect"));
    tag("X-QRBTALLY-TDATE", first.value("TDate"));
    tag("OPERATORS", first.value("MOpe1"));
    if (claims) tag("CLAIMED-SCORE", std::to_string(claimed));
    for (const EdiLog& log : logs) {
        const std::string band = word(cabrillo_band(log_band(log)));
        const std::string mine = word(log.header.value("PCall"));
        const std::string my_locator = word(log.header.value("PWWLo"));
        for (const EdiQso& qso : log.qsos) {
            std::string date = full_date(qso.date);
            // Cabrillo wants dashes: 20260502 becomes 2026-05-02. A date not known to be good is
            // written as it was, so the cuts are made only in a text of 8 bytes.
            if (qso.good_time && date.size() == 8) date = date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6);
            // Appended piece by piece: g++ 12 at -O3 takes a literal plus a
            // string for an overlapping copy (-Werror=restrict).
            out.append("QSO: ").append(band).append(" ").append(cabrillo_mode(qso.mode)).append(" ");
            out.append(word(date)).append(" ").append(word(qso.time)).append(" ").append(mine);
            // The same test guards the received half below; both must change together, or the sent
            // and received sides would have different numbers of columns.
            if (exchange == CabrilloExchange::report_serial_locator)
                out.append(" ").append(word(qso.sent_rst)).append(" ").append(word(qso.sent_serial));
            out.append(" ").append(my_locator).append(" ").append(word(qso.call));
            if (exchange == CabrilloExchange::report_serial_locator)
                out.append(" ").append(word(qso.received_rst)).append(" ").append(word(qso.received_serial));
            out.append(" ").append(word(qso.locator)).append("\r\n");
        }
    }
    out += "END-OF-LOG:\r\n";
    return out;
}

}  // namespace qrb::edi
