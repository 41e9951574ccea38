// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the files of a site into one directory. Each file is written
// whole to a temporary name beside it and renamed, so a reader sees the old
// page or the new one, never half of one. A manifest in the directory lists
// what the last run wrote (and what a run announced it would write, so a
// stopped run's pages are listed too): a new run removes the files of that
// list it does not write again, and the temporary files a stopped run left
// in the folders it writes, and touches nothing else.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fileio.h"

namespace qrb::report {

inline constexpr const char* manifest_name = ".qrbtally-site";
// How long a run waits for another run writing the same site to end.
inline constexpr std::chrono::milliseconds site_lock_wait{10'000};
// Three names a log, each some 30 bytes: 16 MB are half a million logs.
inline constexpr std::size_t largest_manifest = platform::largest_file;

// Every file and folder is reached from the directory's own descriptor,
// one folder at a time, never through a link (openat, O_NOFOLLOW): a band
// folder that is a link is said and nothing is written into it, and what
// is removed goes through the same descriptors. The directory is locked
// (flock) for the whole run: a second run waits site_lock_wait, then says
// another run holds the site and writes nothing.
class SiteWriter {
public:
    // Creates dir (and its parents) when missing and takes its lock;
    // usable() is false, and problems() says why, when it could not, when
    // the directory cannot be written, or when another run held the lock
    // for all of `wait`.
    explicit SiteWriter(std::string dir, std::chrono::milliseconds wait = site_lock_wait);

    // Lists the names a run is about to write in the manifest, beside the
    // last run's, before any is written: a run stopped part way leaves a
    // manifest naming every file it may have written, so the next run
    // removes those it does not write again. False, with a problem said,
    // when the manifest cannot be written. A manifest that is no regular
    // file of at most largest_manifest bytes is said and taken for none.
    bool announce(const std::vector<std::string>& names);

    // Writes bytes as the file at `name`, a path relative to the directory
    // made of our own names (letters, digits, '_', '-', '.', '/', no "..").
    // Folders in it are created. False, with a problem said, when it fails.
    // Several threads may write at once (files of different names).
    // owner_only: readable and writable by its owner alone.
    bool write(const std::string& name, std::string_view bytes, bool owner_only = false);
    // The same for a file made of pieces, one after another (a file of
    // hundreds of MB is then never held whole, nor read back whole).
    bool write(const std::string& name, const std::vector<std::string_view>& pieces, bool owner_only = false);

    // Writes bytes as the site's file `name` as write() does, readable and
    // writable by its owner alone and listed in no manifest, so that no run
    // removes it: a file the site keeps for itself (not for publishing).
    bool keep(const std::string& name, std::string_view bytes);

    // Once the writes have ended: writes the manifest and removes the files
    // of the last one not written in this run (and their folders, once
    // empty). Returns whether every write of the run succeeded. The
    // problems of the writes are then in the order of their paths, however
    // the threads met them.
    bool finish();

    // What the last run left, read as the writer reads it: from the
    // directory's descriptor, one folder at a time, never through a link,
    // nothing waited on, under the run's lock. Each gives nothing and why
    // "" when the file is not there, and nothing with why (PATH: what) when
    // it is no regular file of at most its bound.
    // The manifest's text, of at most largest_manifest bytes.
    std::optional<std::string> manifest_text(std::string& why);
    // The text of the site's file `name` (of the writer's own form), of at
    // most `largest` bytes; `kind` names it in why ("run record").
    std::optional<std::string> file_text(const std::string& name, std::size_t largest, std::string_view kind,
                                         std::string& why);
    // The first of the names that is not a regular file of the site; ""
    // when each is one.
    std::string first_missing(const std::set<std::string>& names);

    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& dir() const { return dir_; }
    // The directory is there to write into, and this run holds it.
    bool usable() const { return usable_; }

private:
    // A folder of the site as the writer reached it: open, or why not.
    struct Folder {
        platform::Descriptor opened;
        int fd = -1;  // the folder's descriptor (the directory's own for ""), -1 when not reached
        std::string why;
    };
    // The folder (a name made by the writer, "" for the directory), opened
    // once per run from its parent's descriptor; made when missing if make.
    const Folder& reach(const std::string& folder, bool make);
    bool put(const std::string& name, const std::vector<std::string_view>& pieces, bool owner_only = false);
    // Removes the temporary files a stopped run left in the folder, once
    // per run.
    void sweep(const std::string& folder, int fd);
    // Removes the file of the last run, and its folders once empty.
    void remove(const std::string& name);
    void say(const std::string& what) { problems_.push_back(what); }
    // The names the manifest lists, those of the writer's own form.
    std::set<std::string> listed();
    bool put_listing(const std::set<std::string>& names);

    std::string dir_;
    platform::Descriptor root_;  // the directory, locked while the run lasts
    bool usable_ = false;
    bool manifest_refused_ = false;
    std::mutex mutex_;  // over what follows, while writes run side by side
    std::set<std::string> written_;
    std::set<std::string> kept_;
    std::set<std::string> swept_;
    std::map<std::string, Folder> folders_;  // reached, by name
    std::vector<std::string> problems_;
};

// Writes bytes as the file at path, whole: to a temporary file of the
// program's own beside it (a hidden .qrbtally-PID-N.tmp, locked while it is
// written), then renamed over path, so a link there is replaced, never
// followed. "" when done, else why not.
std::string write_whole(const std::string& path, std::string_view bytes);

// True for a name the writer makes and so may remove: relative, its parts
// of letters, digits, '_', '-' and '.', none of them "." or "..".
bool own_name(std::string_view name);

}  // namespace qrb::report
