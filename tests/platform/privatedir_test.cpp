// SPDX-License-Identifier: GPL-3.0-or-later
// The directory where the save's copies go when a data file's own directory
// takes none: this user's alone, made 0700, its owner and mode checked.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/savecopy.h"
#include "tests/support/tempfolder.h"

namespace qrb::platform {

namespace {

namespace fs = std::filesystem;

// Checks that private_directory makes or finds a 0700 directory and answers with an empty string
// when what stands at that name is unsuitable, spare_places then having nothing to offer. The
// tests pass the state directory as an argument, so the environment is left alone. Modes are read
// here with lstat, which reports a link itself and not its target; a path that cannot be read
// gives 0, which matches no expected mode.
mode_t mode_of(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode;
}

TEST(PrivateDirectory, IsMadeForThisUserAlone) {
    test::TempFolder folder("qrbprivate");
    const fs::path state = folder.path() / "state";  // not there yet
    const std::string dir = private_directory(state.c_str());
    EXPECT_EQ(dir, (state / "qrbtally").string());
    // The mask keeps the setuid, setgid and sticky bits too, so 01700 would fail as well as 0750.
    EXPECT_EQ(mode_of(dir) & 07777, 0700u);
    EXPECT_TRUE(S_ISDIR(mode_of(dir)));
    EXPECT_EQ(private_directory(state.c_str()), dir) << "found again";
    EXPECT_EQ(spare_places(state.c_str()), (std::vector<std::string>{dir}));
}

TEST(PrivateDirectory, OneOthersCouldReachOrThatIsNotADirectoryIsRefused) {
    test::TempFolder folder("qrbprivate");
    const struct {
        const char* what;
        void (*make)(const fs::path& dir);
    } cases[] = {
        {"open to the group", [](const fs::path& dir) { ::mkdir(dir.c_str(), 0750); }},
        {"open to everyone", [](const fs::path& dir) {
             ::mkdir(dir.c_str(), 0700);
             ::chmod(dir.c_str(), 01777);
         }},
        {"a link to a directory of this user's", [](const fs::path& dir) {
             ::mkdir((dir.string() + "-real").c_str(), 0700);
             ::symlink((dir.string() + "-real").c_str(), dir.c_str());
         }},
        {"a file", [](const fs::path& dir) { std::ofstream(dir) << "planted"; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh parent for each case, "0" to "3", keeps one planted entry from meeting the next.
        const fs::path state = folder.path() / std::to_string(n++);
        fs::create_directories(state);
        // Plants the entry under the very name private_directory would use.
        c.make(state / "qrbtally");
        EXPECT_EQ(private_directory(state.c_str()), "") << c.what;
        EXPECT_TRUE(spare_places(state.c_str()).empty()) << c.what;
    }
    // Another user's, where root can make one.
    if (::geteuid() == 0) {
        const fs::path state = folder.path() / "other";
        fs::create_directories(state / "qrbtally");
        ::chmod((state / "qrbtally").c_str(), 0700);
        // The mode is already 0700, so the owner is the one thing left to refuse it for.
        ASSERT_EQ(::chown((state / "qrbtally").c_str(), 65534, 65534), 0);
        EXPECT_EQ(private_directory(state.c_str()), "") << "another user's";
    }
}

// This uses the real /var/tmp, so the directory stays after the test and a later run finds it
// there. The effective user id in the name keeps users apart: id 1000 gives
// /var/tmp/qrbtally-1000.
TEST(PrivateDirectory, WithoutXdgStateHomeItIsUnderVarTmp) {
    const std::string dir = private_directory(nullptr);
    EXPECT_EQ(dir, "/var/tmp/qrbtally-" + std::to_string(::geteuid()));
    EXPECT_EQ(mode_of(dir) & 07777, 0700u);
}

}  // namespace

}  // namespace qrb::platform
