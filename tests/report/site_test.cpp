// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/site.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/tempfolder.h"

namespace qrb::report {

namespace {

namespace fs = std::filesystem;

class SiteWriterTest : public ::testing::Test {
protected:
    static std::string read(const fs::path& path) { return test::file_bytes(path); }

    test::TempFolder folder_{"qrbsite"};
    fs::path root_ = folder_.path();
    std::string dir_ = (root_ / "site").string();
};

TEST_F(SiteWriterTest, MakesTheDirectoryAndWritesFilesWhole) {
    SiteWriter site(dir_);
    EXPECT_TRUE(site.write("index.html", "<p>one</p>"));
    EXPECT_TRUE(site.write("144/G4ABC.html", "page"));
    EXPECT_TRUE(site.finish());
    EXPECT_TRUE(site.problems().empty());
    EXPECT_EQ(read(fs::path(dir_) / "index.html"), "<p>one</p>");
    EXPECT_EQ(read(fs::path(dir_) / "144" / "G4ABC.html"), "page");
    // Nothing left over from the temporary names.
    long files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3);  // the two and the manifest
}

TEST_F(SiteWriterTest, ANewRunRemovesWhatItNoLongerWritesAndNothingElse) {
    fs::create_directories(fs::path(dir_) / "144");
    std::ofstream(fs::path(dir_) / "notes.txt") << "the manager's own";
    std::ofstream(fs::path(dir_) / "144" / "photo.jpg") << "jpeg";
    {
        SiteWriter site(dir_);
        site.write("index.html", "first");
        site.write("144/G4ABC.html", "a");
        site.write("144/DL1XX.html", "b");
        site.write("432/G4ABC.html", "c");
        ASSERT_TRUE(site.finish());
    }
    {
        // DL1XX withdrew its 144 log and nobody sent a 432 one.
        SiteWriter site(dir_);
        site.write("index.html", "second");
        site.write("144/G4ABC.html", "a2");
        ASSERT_TRUE(site.finish());
    }
    EXPECT_EQ(read(fs::path(dir_) / "index.html"), "second");
    EXPECT_EQ(read(fs::path(dir_) / "144" / "G4ABC.html"), "a2");
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "144" / "DL1XX.html"));
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "432"));  // its folder went with its last file
    EXPECT_EQ(read(fs::path(dir_) / "notes.txt"), "the manager's own");
    EXPECT_EQ(read(fs::path(dir_) / "144" / "photo.jpg"), "jpeg");
}

TEST_F(SiteWriterTest, AnUnchangedFileIsLeftAsItIsAndAChangedOneReplaced) {
    const fs::path page = fs::path(dir_) / "index.html";
    {
        SiteWriter site(dir_);
        site.write("index.html", "same");
        site.write("results.csv", "old");
        ASSERT_TRUE(site.finish());
    }
    struct stat before {};
    ASSERT_EQ(::stat(page.c_str(), &before), 0);
    // A link in the site is replaced, not followed, even to equal bytes.
    std::ofstream(root_ / "outside") << "linked";
    fs::remove(fs::path(dir_) / "results.csv");
    fs::create_symlink(root_ / "outside", fs::path(dir_) / "results.csv");
    {
        SiteWriter site(dir_);
        site.write("index.html", "same");
        site.write("results.csv", "linked");
        ASSERT_TRUE(site.finish());
    }
    struct stat after {};
    ASSERT_EQ(::stat(page.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_FALSE(fs::is_symlink(fs::path(dir_) / "results.csv"));
    EXPECT_EQ(read(fs::path(dir_) / "results.csv"), "linked");
    EXPECT_EQ(read(root_ / "outside"), "linked");
    SiteWriter changed(dir_);
    changed.write("index.html", "different");
    changed.write("results.csv", "linked");
    ASSERT_TRUE(changed.finish());
    EXPECT_EQ(read(page), "different");
}

// A file of pieces is their bytes one after another, and is compared with
// what is there a block at a time: the same bytes cut otherwise leave it,
// a byte changed past the first block, or one more, replace it.
TEST_F(SiteWriterTest, AFileOfPiecesIsComparedAndWrittenAsOne) {
    const fs::path record = fs::path(dir_) / "run.tsv";
    std::string whole((std::size_t{1} << 20) * 2 + 12345, 'q');
    for (std::size_t i = 0; i < whole.size(); i += 977) whole[i] = static_cast<char>('a' + i % 26);
    const std::string_view all = whole;
    const auto inode = [&] {
        struct stat info {};
        EXPECT_EQ(::stat(record.c_str(), &info), 0);
        return info.st_ino;
    };
    const auto run = [&](const std::vector<std::string_view>& pieces) {
        SiteWriter site(dir_);
        EXPECT_TRUE(site.write("run.tsv", pieces));
        EXPECT_TRUE(site.finish());
    };
    run({all.substr(0, 10), all.substr(10, 0), all.substr(10)});
    EXPECT_EQ(read(record), whole);
    const ino_t first = inode();
    run({all.substr(0, 1500000), all.substr(1500000, 600000), all.substr(2100000)});
    EXPECT_EQ(inode(), first);
    std::string changed = whole;
    changed[2100000] = '#';
    run({std::string_view(changed).substr(0, 5), std::string_view(changed).substr(5)});
    EXPECT_EQ(read(record), changed);
    EXPECT_NE(inode(), first);
    const ino_t second = inode();
    run({std::string_view(changed), "!"});
    EXPECT_EQ(read(record), changed + "!");
    EXPECT_NE(inode(), second);
}

TEST_F(SiteWriterTest, AManifestNamingPathsOutsideIsNotFollowed) {
    fs::create_directories(dir_);
    std::ofstream(root_ / "precious") << "keep";
    std::ofstream(fs::path(dir_) / "mine") << "keep";
    // A band folder that is now a link to elsewhere.
    fs::create_directories(root_ / "elsewhere");
    std::ofstream(root_ / "elsewhere" / "G4ABC.html") << "keep";
    fs::create_directory_symlink(root_ / "elsewhere", fs::path(dir_) / "144");
    std::ofstream(fs::path(dir_) / manifest_name)
        << "../precious\n" << (root_ / "precious").string() << "\nmine/\n144/G4ABC.html\n";
    SiteWriter site(dir_);
    site.write("index.html", "x");
    EXPECT_TRUE(site.finish());
    EXPECT_EQ(read(root_ / "precious"), "keep");
    EXPECT_EQ(read(fs::path(dir_) / "mine"), "keep");
    EXPECT_EQ(read(root_ / "elsewhere" / "G4ABC.html"), "keep");
}

// A run stopped part way (a kill, a full disk) leaves its temporary files
// beside the pages; the next run removes those, and only those: names of
// the writer's own pattern, regular files, no running writer's, none
// reached through a link.
TEST_F(SiteWriterTest, ANewRunRemovesTheTemporaryFilesAStoppedRunLeft) {
    const fs::path site(dir_);
    fs::create_directories(site / "144");
    fs::create_directories(site / "70");
    fs::create_directories(root_ / "elsewhere");
    {
        SiteWriter first(dir_);
        first.write("index.html", "x");
        first.write("70/G4ABC.html", "withdrawn later");
        ASSERT_TRUE(first.finish());
    }
    const auto leave = [](const fs::path& path) { std::ofstream(path) << "half a page"; };
    for (const fs::path& left : {site / ".qrbtally-4000001-1.tmp", site / "144" / ".qrbtally-4000001-2.tmp",
                                 site / "70" / ".qrbtally-4000001-3.tmp"})
        leave(left);
    // Not the writer's: other names, a link of its pattern, a directory,
    // and what lies in a folder reached through a link.
    const std::vector<fs::path> kept = {site / ".qrbtally-4000001.tmp", site / "qrbtally-4000001-4.tmp",
                                        site / ".G4ABC.html.tmp4000001", site / "144" / ".qrbtally-x-5.tmp",
                                        root_ / "elsewhere" / ".qrbtally-4000001-6.tmp",
                                        root_ / "outside"};
    for (const fs::path& path : kept) leave(path);
    fs::create_symlink(root_ / "outside", site / ".qrbtally-4000001-7.tmp");
    fs::create_directory(site / ".qrbtally-4000001-8.tmp");
    fs::create_directory_symlink(root_ / "elsewhere", site / "432");
    // One that a running writer holds: its lock is held.
    const fs::path running = site / "144" / ".qrbtally-4000002-1.tmp";
    leave(running);
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    SiteWriter site_writer(dir_);
    site_writer.write("index.html", "y");
    site_writer.write("144/G4ABC.html", "page");
    EXPECT_TRUE(site_writer.finish());
    ::close(held);

    EXPECT_FALSE(fs::exists(site / ".qrbtally-4000001-1.tmp"));
    EXPECT_FALSE(fs::exists(site / "144" / ".qrbtally-4000001-2.tmp"));
    // The withdrawn band's folder went, its leftover with it.
    EXPECT_FALSE(fs::exists(site / "70"));
    for (const fs::path& path : kept) EXPECT_EQ(read(path), "half a page") << path;
    EXPECT_TRUE(fs::is_symlink(site / ".qrbtally-4000001-7.tmp"));
    EXPECT_TRUE(fs::is_directory(site / ".qrbtally-4000001-8.tmp"));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_EQ(read(site / "144" / "G4ABC.html"), "page");
}

// A run killed before its end leaves pages it wrote that the last run's
// manifest does not name; those it announced are still the site's, and go
// when a later run does not write them again.
TEST_F(SiteWriterTest, PagesAnnouncedByAStoppedRunGoWhenTheirLogIsWithdrawn) {
    {
        SiteWriter first(dir_);
        first.write("index.html", "first");
        ASSERT_TRUE(first.finish());
    }
    {
        SiteWriter killed(dir_);
        ASSERT_TRUE(killed.announce({"index.html", "144/G4NEW.html", "144/G4NEW.txt", "../outside.html"}));
        killed.write("144/G4NEW.html", "sent, then withdrawn");
        // Stopped here: no finish().
    }
    EXPECT_EQ(read(fs::path(dir_) / manifest_name).find("outside"), std::string::npos);
    SiteWriter next(dir_);
    next.write("index.html", "without G4NEW");
    ASSERT_TRUE(next.finish());
    EXPECT_FALSE(fs::exists(fs::path(dir_) / "144"));
    EXPECT_EQ(read(fs::path(dir_) / manifest_name), "index.html\n");
}

TEST_F(SiteWriterTest, NamesOfItsOwnOnly) {
    SiteWriter site(dir_);
    for (const char* bad : {"../escape.html", "/tmp/x", "144/../../x", manifest_name})
        EXPECT_FALSE(site.write(bad, "x")) << bad;
    EXPECT_EQ(site.problems().size(), 4U);
    EXPECT_FALSE(fs::exists(root_ / "escape.html"));
}

TEST_F(SiteWriterTest, AFailedWriteRemovesNothingOfTheLastRun) {
    {
        SiteWriter site(dir_);
        site.write("144/G4ABC.html", "a");
        site.write("144/DL1XX.html", "b");
        ASSERT_TRUE(site.finish());
    }
    // A directory where a page must go: that write fails.
    fs::remove(fs::path(dir_) / "144" / "G4ABC.html");
    fs::create_directories(fs::path(dir_) / "144" / "G4ABC.html" / "inside");
    SiteWriter site(dir_);
    EXPECT_FALSE(site.write("144/G4ABC.html", "a2"));
    EXPECT_FALSE(site.finish());
    EXPECT_FALSE(site.problems().empty());
    EXPECT_EQ(read(fs::path(dir_) / "144" / "DL1XX.html"), "b");
    EXPECT_NE(read(fs::path(dir_) / manifest_name).find("144/DL1XX.html"), std::string::npos);
}

TEST_F(SiteWriterTest, ADirectoryThatCannotBeMadeIsSaid) {
    fs::create_directories(root_);
    std::ofstream(root_ / "plain") << "a file";
    SiteWriter site((root_ / "plain" / "site").string());
    EXPECT_FALSE(site.write("index.html", "x"));
    EXPECT_FALSE(site.finish());
    ASSERT_EQ(site.problems().size(), 1U);
}

// What lies in a folder, each regular file's bytes by its path inside: a
// picture to compare before and after a run.
std::map<std::string, std::string> contents(const fs::path& dir) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        if (entry.is_symlink()) found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file()) found[name] = test::file_bytes(entry.path());
        else if (entry.is_directory()) found[name] = "/";
        else found[name] = "?";
    }
    return found;
}

// Sites made hostile between two runs, by someone who can write in the
// folder: the second run never writes, reads or removes anything outside
// the site's folder, never waits, and says what it found.
TEST_F(SiteWriterTest, AHostileSiteFolderIsNeverFollowedOutside) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& site, const fs::path& outside)> spoil;
        bool whole;            // the second run's finish()
        const char* problem;   // "" for none; else a part of its one problem
        bool withdrawn_gone;   // the page of the log withdrawn since was removed
    };
    const Case cases[] = {
        {"a band folder that is a link",
         [](const fs::path& site, const fs::path& outside) {
             fs::rename(site / "144", outside / "144-moved");
             fs::create_directory_symlink(outside, site / "144");
         },
         false, "/144: is a link; a folder of the site is never followed", false},
        {"a manifest that is a link to /dev/zero",
         [](const fs::path& site, const fs::path&) {
             fs::remove(site / manifest_name);
             fs::create_symlink("/dev/zero", site / manifest_name);
         },
         false, "is a link, not the site's manifest; the site is written anew", false},
        {"a manifest that is a link to a file outside",
         [](const fs::path& site, const fs::path& outside) {
             fs::remove(site / manifest_name);
             fs::create_symlink(outside / "G4ABC.html", site / manifest_name);
         },
         false, "is a link, not the site's manifest", false},
        {"a manifest that is a FIFO",
         [](const fs::path& site, const fs::path&) {
             fs::remove(site / manifest_name);
             ASSERT_EQ(mkfifo((site / manifest_name).c_str(), 0600), 0);
         },
         false, "is not a regular file; the site is written anew", false},
        {"a manifest larger than any",
         [](const fs::path& site, const fs::path&) {
             fs::resize_file(site / manifest_name, largest_manifest + 1);
         },
         false, "is larger than any manifest", false},
        {"a page that is a FIFO, and one a link outside",
         [](const fs::path& site, const fs::path& outside) {
             fs::remove(site / "index.html");
             ASSERT_EQ(mkfifo((site / "index.html").c_str(), 0600), 0);
             fs::remove(site / "144" / "G4ABC.html");
             fs::create_symlink(outside / "G4ABC.html", site / "144" / "G4ABC.html");
         },
         true, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder("qrbhostile");
        const fs::path site = folder.path() / "site", outside = folder.path() / "outside";
        fs::create_directories(outside);
        std::ofstream(outside / "G4ABC.html") << "someone else's";
        std::ofstream(outside / "DL1XX.html") << "someone else's too";
        {
            SiteWriter first(site.string());
            first.write("index.html", "first");
            first.write("144/G4ABC.html", "a");
            first.write("144/DL1XX.html", "b");
            ASSERT_TRUE(first.finish());
        }
        c.spoil(site, outside);
        const std::map<std::string, std::string> outside_before = contents(outside);
        SiteWriter second(site.string());
        second.write("index.html", "second");
        second.write("144/G4ABC.html", "a2");  // DL1XX withdrew its log
        EXPECT_EQ(second.finish(), c.whole);
        EXPECT_EQ(contents(outside), outside_before);
        EXPECT_EQ(read(site / "index.html"), "second");
        if (c.problem[0] != '\0') {
            ASSERT_EQ(second.problems().size(), 1U);
            EXPECT_NE(second.problems()[0].find(c.problem), std::string::npos) << second.problems()[0];
        } else {
            EXPECT_TRUE(second.problems().empty()) << second.problems()[0];
            EXPECT_EQ(read(site / "144" / "G4ABC.html"), "a2");
        }
        if (!fs::is_symlink(site / "144")) {
            EXPECT_EQ(fs::exists(site / "144" / "DL1XX.html"), !c.withdrawn_gone);
        }
        // The manifest is a regular file again, for the next run.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(site / manifest_name)));
    }
}

// Someone who can write in the folder swaps a band folder for a link to
// elsewhere and back, again and again, while runs remove the pages of a
// withdrawn log: whatever the moment, nothing outside is removed.
TEST_F(SiteWriterTest, AFolderSwappedForALinkDuringARunLeadsNowhereOutside) {
    const fs::path site(dir_), outside = root_ / "outside", parked = root_ / "parked";
    fs::create_directories(outside);
    for (int n = 0; n < 20; ++n) std::ofstream(outside / std::string("G").append(std::to_string(n)).append(".html")) << "keep";
    const std::map<std::string, std::string> outside_before = contents(outside);
    std::atomic<bool> running = true;
    std::thread swapper([&] {
        std::error_code ignored;
        while (running) {
            fs::rename(site / "144", parked, ignored);
            fs::create_directory_symlink(outside, site / "144", ignored);
            fs::remove(site / "144", ignored);
            fs::rename(parked, site / "144", ignored);
        }
    });
    for (int run = 0; run < 200; ++run) {
        {
            SiteWriter all(dir_);
            all.write("index.html", "all");
            for (int n = 0; n < 20; ++n) all.write("144/G" + std::to_string(n) + ".html", "page");
            all.finish();
        }
        SiteWriter fewer(dir_);
        fewer.write("index.html", "fewer");
        fewer.finish();
    }
    running = false;
    swapper.join();
    EXPECT_EQ(contents(outside), outside_before);
}

// A run holds the site's folder for as long as it writes: a second one
// waits, and when the first goes on too long it says so and writes
// nothing; once the first has ended, the next one writes.
TEST_F(SiteWriterTest, OneRunAtATimeWritesASite) {
    {
        SiteWriter first(dir_);
        first.write("index.html", "first");
        ASSERT_TRUE(first.finish());
        const std::map<std::string, std::string> before = contents(dir_);
        SiteWriter second(dir_, std::chrono::milliseconds(200));
        EXPECT_FALSE(second.usable());
        EXPECT_FALSE(second.announce({"index.html"}));
        EXPECT_FALSE(second.write("index.html", "second"));
        EXPECT_FALSE(second.finish());
        ASSERT_EQ(second.problems().size(), 1U);
        EXPECT_EQ(second.problems()[0],
                  dir_ + ": another run is writing this site (it holds the folder's lock); nothing was written");
        EXPECT_EQ(contents(dir_), before);
    }
    // The first is gone; a run that started waiting meanwhile goes ahead.
    std::optional<SiteWriter> holding(std::in_place, dir_);
    std::thread waiting([&] {
        SiteWriter later(dir_);
        EXPECT_TRUE(later.usable());
        later.write("index.html", "later");
        EXPECT_TRUE(later.finish());
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holding->write("index.html", "holding");
    EXPECT_TRUE(holding->finish());
    holding.reset();
    waiting.join();
    EXPECT_EQ(read(fs::path(dir_) / "index.html"), "later");
}

}  // namespace

}  // namespace qrb::report
