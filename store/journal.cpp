// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/journal.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/faults.h"
#include "record/limits.h"
#include "scoring/locator.h"
#include "store/companion.h"
#include "store/datafile.h"
#include "text/ascii.h"

namespace qrb::store {

namespace {

constexpr std::string_view header = "qrbtally journal 1";
// A journal holds at most a whole contest's lines; a bigger file is not one.
constexpr size_t longest_journal = 1u << 20;

std::string hex16(uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = digits[value & 15];
    return text;
}

std::string sealed(std::string_view text) { return std::string(text) + " #" + hex16(text_hash(text)) + "\n"; }

// The text of a sealed line, or nothing when its hash does not match.
std::optional<std::string_view> unsealed(std::string_view line) {
    if (line.size() < 18 || line[line.size() - 18] != ' ' || line[line.size() - 17] != '#') return std::nullopt;
    const std::string_view text = line.substr(0, line.size() - 18);
    if (line.substr(line.size() - 16) != hex16(text_hash(text))) return std::nullopt;
    return text;
}

// A total that the screen keeps as a float holding a whole number.
std::string whole_text(float value) {
    return std::to_string(static_cast<int64_t>(std::isfinite(value) && value >= 0 && value < 1e15F ? value : 0));
}

std::optional<int64_t> number(std::string_view text, int64_t highest) {
    if (text.empty() || text.size() > 15 || !text::all_digits(text)) return std::nullopt;
    int64_t value = 0;
    for (const char c : text) value = value * 10 + (c - '0');
    if (value > highest) return std::nullopt;
    return value;
}

std::optional<float> whole_float(std::string_view text) {
    const auto value = number(text, int64_t{1} << 40);
    if (!value || static_cast<int64_t>(static_cast<float>(*value)) != *value) return std::nullopt;
    return static_cast<float>(*value);
}

// The words of a line split at its blanks; the last word is the rest of it
// when `most` words are reached.
std::vector<std::string_view> words(std::string_view text, size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const size_t blank = text.find(' ');
        if (blank == std::string_view::npos) break;
        parts.push_back(text.substr(0, blank));
        text = text.substr(blank + 1);
    }
    parts.push_back(text);
    return parts;
}

// A "=" text as the companion file writes callsigns.
std::optional<std::string> equals_text(std::string_view word) {
    const auto line = read_contact_line(std::string("1 ? ").append(word));
    if (!line) return std::nullopt;
    return line->call;
}
std::string equals_word(std::string_view text) {
    const std::string line = contact_line(1, text, record::ContactDetails{});
    return line.substr(4);  // after "1 ? "
}

struct Record {
    float scoresum = 0;
    int16_t maxdx = 0;
    float pagesum = 0;
    int16_t pageqsos = 0;
    ContactLine contact;
};

struct Parsed {
    std::vector<std::string_view> lines;  // the whole lines, without their LF
    std::vector<std::string_view> base;
    std::vector<Record> records;
    std::string problem;  // why the reading stopped before the end; "" when it did not
};

bool valid_band(int64_t band) { return band == 50 || band == 70 || band == 144 || band == 432 || band == 1296; }

Parsed parse(std::string_view bytes) {
    Parsed parsed;
    std::vector<std::string_view>& lines = parsed.lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) {
            // A line cut short by a stop: the contact it was to hold was not
            // yet flushed, so nothing counted is lost.
            break;
        }
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end + 1;
    }
    if (lines.size() < 2 || unsealed(lines[0]) != header) {
        parsed.problem = "not a journal";
        return parsed;
    }
    const auto base = unsealed(lines[1]);
    if (!base) {
        parsed.problem = "a damaged first line";
        return parsed;
    }
    parsed.base = words(*base, 8);
    const std::string_view id = parsed.base.size() > 1 ? parsed.base[1] : std::string_view();
    for (size_t i = 2; i < lines.size(); ++i) {
        const auto text = unsealed(lines[i]);
        if (!text) {
            parsed.problem = "a damaged line";
            return parsed;
        }
        const std::vector<std::string_view> w = words(*text, 7);
        if (w.size() != 7 || w[0] != "qso" || w[1] != id) {
            parsed.problem = "a line of another run";
            return parsed;
        }
        Record record;
        const auto scoresum = whole_float(w[2]);
        const auto maxdx = number(w[3], INT16_MAX);
        const auto pagesum = whole_float(w[4]);
        const auto pageqsos = number(w[5], INT16_MAX);
        const auto contact = read_contact_line(w[6]);
        if (!scoresum || !maxdx || !pagesum || !pageqsos || !contact || contact->details.known != 1) {
            parsed.problem = "a damaged contact";
            return parsed;
        }
        record.scoresum = *scoresum;
        record.maxdx = static_cast<int16_t>(*maxdx);
        record.pagesum = *pagesum;
        record.pageqsos = static_cast<int16_t>(*pageqsos);
        record.contact = *contact;
        parsed.records.push_back(std::move(record));
    }
    return parsed;
}

constexpr std::string_view superseded = "its contacts are all in a later save";

// Whether the contest read from a data file holds every contact of the
// records: a save that ended, killed before it could clear the journal.
bool holds_all(const record::Contest& contest, const std::vector<Record>& records) {
    return std::ranges::all_of(records, [&](const Record& r) {
        return r.contact.n <= contest.qsocount && contest.calltable[r.contact.n] == r.contact.call;
    });
}

// The contest the journal's first line names, or why there is none.
std::string rebuild_base(const std::vector<std::string_view>& base, const std::vector<Record>& records,
                         record::Contest& contest, platform::Disk& disk) {
    if (base.size() == 7 && base[0] == "new") {
        const auto band = number(base[2], 9999);
        const auto rule = number(base[3], 1);
        const auto pagetotals = equals_text(base[4]);
        const auto perpage = number(base[5], 40);
        const auto homeloc = equals_text(base[6]);
        if (!band || !valid_band(*band) || !rule || !pagetotals || pagetotals->size() > 1 || !perpage || !homeloc ||
            homeloc->size() != record::locator_length)
            return "a damaged first line";
        contest.band = static_cast<int16_t>(*band);
        contest.scoring = static_cast<int16_t>(*rule);
        contest.pagetotals = *pagetotals;
        contest.perpage = static_cast<int16_t>(*perpage);
        contest.homeloc = *homeloc;
        contest.locin = *homeloc;
        scoring::locconvert(contest);
        if (contest.locbad == 1) return "a damaged home locator";
        contest.homelat = contest.loclat;
        contest.homelong = contest.loclong;
        return "";
    }
    if (base.size() == 5 && base[0] == "saved") {
        const auto name = equals_text(base[2]);
        const auto count = number(base[3], record::max_contacts);
        if (!name || name->empty() || name->size() > 4096 || !count) return "a damaged first line";
        std::string bytes;
        try {
            bytes = disk.read_all(*name);
            const bool same = hex16(text_hash(bytes)) == base[4];
            read_datafile(bytes, contest);
            if (!same) return holds_all(contest, records) ? std::string(superseded) : "its data file was changed since";
        } catch (const platform::DiskFault&) {
            return "its data file cannot be read";
        }
        if (contest.qsocount != *count) return "its data file was changed since";
        contest.datafile = *name;
        load_details(contest, disk);
        return "";
    }
    return "a damaged first line";
}

}  // namespace

uint64_t text_hash(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

Journal::Journal(platform::Disk& disk, std::vector<std::string> unnamed, std::string run_id)
    : disk_(disk), unnamed_(std::move(unnamed)), id_(std::move(run_id)) {}

bool Journal::look(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        std::string bytes;
        try {
            bytes = disk_.read_all(name);
        } catch (const platform::DiskFault&) {
            continue;  // none there, or not one to read
        }
        auto kept = std::make_unique<KeptContacts>();
        kept->contest = std::make_unique<record::Contest>();
        record::Contest& contest = *kept->contest;
        const Parsed parsed = bytes.size() > longest_journal ? Parsed{{}, {}, {}, "too long"} : parse(bytes);
        std::string why =
            parsed.base.empty() ? parsed.problem : rebuild_base(parsed.base, parsed.records, contest, disk_);
        size_t taken = 0;
        if (why.empty()) {
            why = parsed.problem;
            kept->from = static_cast<int16_t>(contest.qsocount + 1);
            for (const Record& r : parsed.records) {
                if (r.contact.n != contest.qsocount + 1) {
                    why = "contacts out of order";
                    break;
                }
                contest.qsocount = static_cast<int16_t>(r.contact.n);
                contest.calltable.set(r.contact.n, r.contact.call);
                contest.details[static_cast<size_t>(r.contact.n)] = r.contact.details;
                contest.scoresum = r.scoresum;
                contest.maxdx = r.maxdx;
                contest.pagesum = r.pagesum;
                contest.pageqsos = r.pageqsos;
                ++taken;
            }
        }
        if (taken > 0) {
            // The contacts up to the first damaged line are whole, each by
            // its own hash; what follows that line is left out.
            record::checkpoint_contact(contest);
            kept->path = name;
            offered_ = std::move(kept);
            offered_id_ = std::string(parsed.base[1]);
            lines_.clear();
            for (size_t i = 0; i < taken + 2; ++i) lines_.push_back(std::string(parsed.lines[i]) + "\n");
            return true;
        }
        if (why.empty() || why == superseded) {
            // Nothing counted since the last save: there is nothing to offer.
            try {
                disk_.remove(name);
            } catch (const platform::DiskFault&) {
            }
            continue;
        }
        SetAsideJournal aside{name, "", why};
        try {
            aside.aside = disk_.set_aside(name);
        } catch (const platform::DiskFault&) {
        }
        aside_.push_back(std::move(aside));
    }
    return false;
}

void Journal::take_offered(record::Contest& contest) {
    if (!offered_) return;
    contest = *offered_->contest;
    contest.checkpoint.unsaved = 1;
    path_ = offered_->path;
    datafile_ = contest.datafile;
    // Its lines are of the run that wrote them; this run's follow them.
    id_ = offered_id_;
    // The journal is written again whole: a line a stop cut short is not
    // left in the middle of it.
    whole_ = false;
    write("");
    offered_.reset();
}

void Journal::decline_offered() {
    if (!offered_) return;
    try {
        disk_.set_aside(offered_->path);
    } catch (const platform::DiskFault&) {
        // Left in place: the next start offers it again.
    }
    offered_.reset();
    lines_.clear();
}

void Journal::remove_file() {
    if (path_.empty()) return;
    try {
        disk_.remove(path_);
    } catch (const platform::DiskFault&) {
        // A journal left behind names a base that its contacts follow; a
        // later start takes it only where that base is still the file.
    }
}

void Journal::start(const std::string& base) {
    remove_file();
    lines_.clear();
    lines_.push_back(sealed(header));
    lines_.push_back(sealed(base));
    path_.clear();
    whole_ = false;
}

void Journal::new_contest(const record::Contest& contest) {
    datafile_.clear();
    start("new " + id_ + " " + std::to_string(contest.band) + " " + std::to_string(contest.scoring) + " " +
          equals_word(contest.pagetotals) + " " + std::to_string(contest.perpage) + " " +
          equals_word(contest.homeloc));
}

void Journal::in_file(const record::Contest& contest, std::string_view datafile_bytes) {
    datafile_ = contest.datafile;
    start("saved " + id_ + " " + equals_word(contest.datafile) + " " + std::to_string(contest.qsocount) + " " +
          hex16(text_hash(datafile_bytes)));
}

bool Journal::write(std::string_view line) {
    if (lines_.empty()) return true;
    std::string record = line.empty() ? std::string() : sealed(line);
    if (!record.empty()) lines_.push_back(record);
    try {
        if (!whole_) {
            std::string all;
            for (const std::string& l : lines_) all += l;
            if (path_.empty()) {
                // The first place that takes it.
                std::vector<std::string> places;
                if (!datafile_.empty() && disk_.plain_file(datafile_)) places.push_back(datafile_ + ".JNL");
                places.insert(places.end(), unnamed_.begin(), unnamed_.end());
                platform::DiskFault last{};
                for (const std::string& place : places) {
                    try {
                        disk_.replace(place, all);
                        path_ = place;
                        break;
                    } catch (const platform::DiskFault& fault) {
                        last = fault;
                    }
                }
                if (path_.empty()) throw last;
            } else {
                disk_.replace(path_, all);
            }
            whole_ = true;
        } else if (!record.empty()) {
            disk_.append(path_, record);
        }
        return true;
    } catch (const platform::DiskFault&) {
        // A write that failed part way may have left a piece of a line: the
        // next write puts the whole journal down again.
        whole_ = false;
        if (told_) return true;
        told_ = true;
        return false;
    }
}

bool Journal::counted(const record::Contest& contest) {
    const int n = contest.qsocount;
    if (n < 1 || n > record::max_contacts || lines_.empty()) return true;
    return write("qso " + id_ + " " + whole_text(contest.scoresum) + " " + std::to_string(contest.maxdx) + " " +
                 whole_text(contest.pagesum) + " " + std::to_string(contest.pageqsos) + " " +
                 contact_line(n, contest.calltable[n], contest.details[static_cast<size_t>(n)]));
}

void Journal::discard() {
    remove_file();
    lines_.clear();
    path_.clear();
    whole_ = false;
    datafile_.clear();
}

}  // namespace qrb::store
