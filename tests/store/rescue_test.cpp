#include "store/rescue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/datafile.h"
#include "tests/support/flowrig.h"

namespace {

struct Contesting : FlowRig {
    Contesting() { setup(144, "Y", 25); }
};

TEST(Rescue, HoldsEveryShownContactAndNotTheOneHalfEntered) {
    Contesting c;
    c.run(Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>yF6XYZ<CR>KN05AA<CR>yG0HALF<CR>");
    ASSERT_EQ(c.contest.qsocount, 3);  // the third is being entered
    EXPECT_TRUE(needsrescue(c.contest));

    Contest back;
    readdatafile(rescuebytes(c.contest), back);
    EXPECT_EQ(back.qsocount, 2);
    EXPECT_EQ(back.calltable[1], "G4ABC");
    EXPECT_EQ(back.calltable[2], "F6XYZ");
    EXPECT_EQ(back.scoresum, 70);
    EXPECT_EQ(back.pagesum, 70);
    EXPECT_EQ(back.pageqsos, 2);
    EXPECT_EQ(back.maxdx, 1651);
    EXPECT_EQ(back.homeloc, "IO91WM");
}

TEST(Rescue, EveryTotalComesFromTheCheckpoint) {
    // Live totals that have run ahead of the last shown result in every
    // field, so each one the writer failed to take back would show.
    Contest c;
    c.homeloc = "IO91WM";
    c.pagetotals = "Y";
    c.perpage = 25;
    for (int n = 1; n <= 4; ++n) c.calltable[n] = "G" + std::to_string(n) + "ABC";
    c.qsocount = 4;
    c.scoresum = 444;
    c.maxdx = 4444;
    c.pagesum = 44;
    c.pageqsos = 4;
    c.checkpoint = {1, 3, 333, 3333, 33, 3};

    Contest back;
    readdatafile(rescuebytes(c), back);
    EXPECT_EQ(back.qsocount, 3);
    EXPECT_EQ(back.calltable[3], "G3ABC");
    EXPECT_EQ(back.scoresum, 333);
    EXPECT_EQ(back.maxdx, 3333);
    EXPECT_EQ(back.pagesum, 33);
    EXPECT_EQ(back.pageqsos, 3);
    EXPECT_EQ(c.qsocount, 4);  // the contest itself is left as it was
}

TEST(Rescue, NothingToRescueUntilAResultIsShownAndAfterASave) {
    Contesting c;
    c.run(Step::homeloc, "IO91WM<CR>G4ABC<CR>");
    EXPECT_FALSE(needsrescue(c.contest));
    c.run(Step::locator, "JO01AA<CR>");
    EXPECT_TRUE(needsrescue(c.contest));
    c.contest.datafile = "LOG.DAT";
    c.run(Step::saving, "<IDLE>");
    EXPECT_FALSE(needsrescue(c.contest));
}

TEST(Rescue, WritesANewFileAndNeverReplacesOne) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qrbrescue-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Contesting c;
    c.run(Step::homeloc, "IO91WM<CR>G4ABC<CR>JO01AA<CR>");
    const std::time_t when = 1798020000;
    const std::string first = writerescue(c.contest, dir.string(), when);
    const std::string second = writerescue(c.contest, dir.string(), when);
    EXPECT_NE(first, second);
    EXPECT_LE(std::filesystem::path(first).filename().string().size(), 30u);  // fits the load prompt
    for (const std::string& path : {first, second}) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_EQ(bytes.str(), rescuebytes(c.contest)) << path;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
