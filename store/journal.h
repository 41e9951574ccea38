// SPDX-License-Identifier: GPL-3.0-or-later
// The crash journal: every contact, once counted, is added to it and
// flushed to the disk before the next key is read, so a kill or a power cut
// between two saves loses at most the contact being typed. A save clears it.
// It lies beside the data file (the data file's name with ".JNL" added) once
// the contest has a name, and before that as QRBTALLY.JNL in the working
// directory (else the home directory).
//
// Each line ends with " #" and the FNV-1a hash of the text before it, so a
// line cut short by a power cut, or changed, is known:
//
//   qrbtally journal 1 #...
//   new ID BAND RULE =PAGETOTALS PERPAGE =HOMELOC #...   (a contest not yet saved)
//   saved ID =DATAFILE COUNT HASH #...                   (or: the file last saved)
//   qso ID SCORESUM MAXDX PAGESUM PAGEQSOS CONTACT-LINE #...
//
// where ID names the run that wrote the journal (a record of another run is
// not this journal's), HASH is the hash of the data file's bytes, and the
// contact line is the companion file's, with the totals after the contact.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/disk.h"
#include "record/contest.h"

namespace qrb::store {

// FNV-1a, 64 bits.
uint64_t text_hash(std::string_view text);

// What a journal found at start brings back.
struct KeptContacts {
    std::string path;                          // the journal
    int16_t from = 0;                          // the first contact it holds
    std::unique_ptr<record::Contest> contest;  // the contest with them, as though saved
};

// A journal that could not be taken, set aside under `aside`.
struct SetAsideJournal {
    std::string path;
    std::string aside;
    std::string why;
};

class Journal {
public:
    // unnamed: where a contest without a name keeps its journal, in the
    // order tried; run_id: names this run (its process and start time).
    Journal(platform::Disk& disk, std::vector<std::string> unnamed, std::string run_id);

    // Looks at the journals named (the first holding contacts is kept to be
    // offered; one that cannot be taken is set aside and listed). Returns
    // whether one is offered.
    bool look(const std::vector<std::string>& names);
    const KeptContacts* offered() const { return offered_.get(); }
    const std::vector<SetAsideJournal>& set_aside() const { return aside_; }
    // The operator took the offered contacts: the contest becomes theirs and
    // the journal goes on from them.
    void take_offered(record::Contest& contest);
    // The operator declined: the journal is set aside.
    void decline_offered();

    // A new contest, nothing counted: the journal starts again.
    void new_contest(const record::Contest& contest);
    // The contest is in its data file (saved or loaded; the bytes are the
    // file's): the journal is cleared.
    void in_file(const record::Contest& contest, std::string_view datafile_bytes);
    // The contact just counted. Returns false the first time the journal
    // cannot be written (to be told once); the contest goes on without it.
    bool counted(const record::Contest& contest);
    // The contest was given up (restart, quit): its journal is removed.
    void discard();

    // Where the journal of the contest is written now ("" before anything).
    const std::string& path() const { return path_; }

private:
    void start(const std::string& base);
    bool write(std::string_view line);
    void remove_file();

    platform::Disk& disk_;
    std::vector<std::string> unnamed_;
    std::string id_;
    std::string datafile_;            // the base's data file; "" for a new contest
    std::vector<std::string> lines_;  // everything the journal holds
    std::string path_;                // where it is written
    bool whole_ = false;              // the file holds lines_ exactly
    bool told_ = false;
    std::unique_ptr<KeptContacts> offered_;
    std::string offered_id_;  // the run that wrote the offered journal
    std::vector<SetAsideJournal> aside_;
};

}  // namespace qrb::store
