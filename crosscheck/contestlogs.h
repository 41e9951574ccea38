// SPDX-License-Identifier: GPL-3.0-or-later
// The logs of a whole contest gathered for cross-checking: EDI files one
// by one, or every *.edi file of a directory, each log section its own log.
// What cannot be used is said as FILE:LINE: what, and the reading goes on
// with the other logs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "crosscheck/crosscheck.h"
#include "crosscheck/notes.h"
#include "crosscheck/rules.h"
#include "edi/callidentity.h"
#include "edi/edireader.h"
#include "scoring/scorerule.h"

namespace qrb::crosscheck {

struct ContestLog {
    std::string file;
    long line = 0;               // where its section starts
    std::string claimed_score;   // CToSc= as written
    std::string claimed_points;  // CQSOP= as written
    std::string claimed_qsos;    // CQSOs= as written: QSOs;multiplier
    std::string section;         // PSect= as written
    StationLog station;
    edi::EdiHeader header;       // every header field as read (TName, TDate, PSect, ...)
    std::optional<std::filesystem::file_time_type> written;  // the file's modification time; none for a stream
    // What the contest's rules make of the log (see standing.h).
    std::string category;        // its results category
    bool check_log = false;      // checked, its QSOs confirm others, never ranked
    int multiplier = 1;          // of its band
    // What the cross-check's profile of the log found, where it changes how
    // the log is read (profile.h); set by the cross-check.
    std::string profile;
    bool band_ranked = true;     // ranked on its band; false: only in sum_category's sum
    std::string sum_category;    // the category ranking the sum of its entrant's bands, "" for none
    std::optional<TimeLimit> limit;  // its category's limit of operating time
    std::optional<Period> period;    // its category's own period
    std::vector<std::string> decisions;  // the manager's decisions on the whole log, as its page gives them
};

// A band as messages name it: "144 MHz".
std::string band_text(int band);

// What a whole run may read. Past either the run is refused, never cut:
// both are far above the largest contest (10,000 logs, 3.1 million QSOs,
// some 300 MB), and they keep memory bounded whatever the input.
struct ContestLimits {
    long records = 10'000'000;            // QSO records, every input together
    std::uint64_t bytes = 2ULL << 30;     // bytes, every input together
    std::size_t line_bytes = 1 << 16;     // a longer line is said and skipped
    std::size_t call_chars = 20;          // a record with a longer call is said and left out
};

class ContestReader {
public:
    ContestReader(std::FILE* err, scoring::Rule rule, ContestLimits limits = {});

    // Each path in turn: a file, or every regular file of a directory in the
    // order of their names; "-" is `in`. The files are read side by side, and
    // what is said of them and kept is as if read one by one.
    void read_paths(const std::vector<std::string>& paths, std::FILE* in);
    // One input already open, named `name` in messages, last written at
    // `written` when known.
    void read_stream(const std::string& name, std::FILE* in,
                     std::optional<std::filesystem::file_time_type> written = std::nullopt);

    // Which calls are one station, for telling two logs of it apart; iaru
    // unless set before the reading.
    void set_identity(edi::CallIdentity identity) { identity_ = identity; }
    // Only the logs of this band are taken from what is read next (a
    // stored submission is one log of a file that may hold several); 0 for
    // every band.
    void set_only_band(int band) { only_band_ = band; }

    // Called with the count of inputs read so far, and of those to read,
    // after each, on the calling thread.
    void on_progress(std::function<void(std::size_t, std::size_t)> progress) { progress_ = std::move(progress); }


    std::vector<ContestLog>& logs() { return logs_; }
    // A problem was said: lines skipped or flagged, or logs left out for a
    // fault (an older submission set aside is an advisory note).
    bool flagged() const { return notes_.problems() > 0; }
    // What was said, counted; the rules applied after the reading say on.
    Notes& notes() { return notes_; }
    // Why the whole run is refused, a limit of ContestLimits passed; "" when
    // it is not. Once refused nothing more is read.
    const std::string& refused() const { return refused_; }

private:
    struct Input;
    void say(const std::string& file, long line, const std::string& what, Weight weight = Weight::problem);
    // The inputs a path names, in the order they are read.
    static void list_path(const std::string& path, std::vector<Input>& inputs);
    // Reads the input within the limits given; pure, so side by side.
    // qsos is scratch room for the records of the log being read, kept
    // from log to log: each log then gets an array of just its size.
    void open_and_read(Input& input, long records, std::uint64_t bytes, std::vector<CheckQso>& qsos) const;
    void read_input(Input& input, std::FILE* in, long records, std::uint64_t bytes, std::vector<CheckQso>& qsos) const;
    // An input read, taken in its turn: what is said of it, its logs kept.
    void hand(Input&& input);
    // A log read, its records already made compact.
    void take(const std::string& file, edi::EdiLog&& log, std::vector<CheckQso>&& qsos,
              std::optional<std::filesystem::file_time_type> written);
    // Of two logs of one station on a band the one written last is
    // checked; true when `taken` replaces the one kept so far.
    bool replaces(const ContestLog& kept, const ContestLog& taken, const std::string& band);
    // Why the log cannot be checked, or "".
    std::string refusal(const edi::EdiLog& log, int band) const;

    Notes notes_;
    scoring::Rule rule_;
    edi::CallIdentity identity_ = edi::CallIdentity::iaru;
    int only_band_ = 0;
    ContestLimits limits_;
    long records_ = 0;        // read so far, every input together
    std::uint64_t bytes_ = 0;
    std::string refused_;
    std::size_t inputs_read_ = 0;
    std::size_t inputs_listed_ = 0;
    std::function<void(std::size_t, std::size_t)> progress_;
    std::vector<ContestLog> logs_;
    std::unordered_map<std::string, std::size_t> stations_;  // "band STATION" -> its log
};

}  // namespace qrb::crosscheck
