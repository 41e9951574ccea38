// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the files of a site into one directory. Each file is written
// whole to a temporary name beside it and renamed, so a reader sees the old
// page or the new one, never half of one. A manifest in the directory lists
// what the last run wrote (and what a run announced it would write, so a
// stopped run's pages are listed too): a new run removes the files of that
// list it does not write again, and the temporary files a stopped run left
// in the folders it writes, and touches nothing else.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qrb::report {

inline constexpr const char* manifest_name = ".qrbtally-site";

class SiteWriter {
public:
    // Creates dir (and its parents) when missing; problems() says why it
    // could not.
    explicit SiteWriter(std::string dir);

    // Lists the names a run is about to write in the manifest, beside the
    // last run's, before any is written: a run stopped part way leaves a
    // manifest naming every file it may have written, so the next run
    // removes those it does not write again. False, with a problem said,
    // when the manifest cannot be written.
    bool announce(const std::vector<std::string>& names);

    // Writes bytes as the file at `name`, a path relative to the directory
    // made of our own names (letters, digits, '_', '-', '.', '/', no "..").
    // Folders in it are created. False, with a problem said, when it fails.
    // Several threads may write at once (files of different names).
    bool write(const std::string& name, std::string_view bytes);

    // Once the writes have ended: writes the manifest and removes the files
    // of the last one not written in this run (and their folders, once
    // empty). Returns whether every write of the run succeeded. The
    // problems of the writes are then in the order of their paths, however
    // the threads met them.
    bool finish();

    const std::vector<std::string>& problems() const { return problems_; }
    const std::string& dir() const { return dir_; }
    // The directory is there to write into.
    bool usable() const { return usable_; }

private:
    bool put(const std::string& name, std::string_view bytes);
    // Removes the temporary files a stopped run left in the folder (a name
    // made by the writer, "" for the directory), once per run.
    void sweep(const std::string& folder);
    // Once per run for each folder: sweeps it, and makes it when missing.
    // Why it cannot be made, or "".
    const std::string& prepare(const std::string& folder);
    void say(const std::string& what) { problems_.push_back(what); }
    // The names the manifest lists, those of the writer's own form.
    std::set<std::string> listed() const;
    bool put_listing(const std::set<std::string>& names);

    std::string dir_;
    bool usable_ = false;
    std::mutex mutex_;  // over what follows, while writes run side by side
    std::set<std::string> written_;
    std::set<std::string> swept_;
    std::map<std::string, std::string> folders_;  // prepared: folder -> why it cannot be made, or ""
    std::vector<std::string> problems_;
};

// Writes bytes as the file at path, whole: to a temporary file of the
// program's own beside it (a hidden .qrbtally-PID-N.tmp, locked while it is
// written), then renamed over path, so a link there is replaced, never
// followed. "" when done, else why not.
std::string write_whole(const std::string& path, std::string_view bytes);

// True when a folder of the site, a name made by the writer, is reached
// through a symbolic link: nothing is removed through it.
bool linked_folder(const std::string& dir, const std::string& folder);

// True for a name the writer makes and so may remove: relative, its parts
// of letters, digits, '_', '-' and '.', none of them "." or "..".
bool own_name(std::string_view name);

}  // namespace qrb::report
