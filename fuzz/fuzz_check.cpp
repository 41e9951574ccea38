// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a whole "qrbtally check" run: the first byte picks the
// options, what follows up to a NUL is a rules file (none without a NUL),
// the rest the logs on standard input, as many as it holds. The run never
// crashes or hangs, ends with a defined status, writes rows that all have
// the header's columns and only printable messages. With --report it writes
// nothing on standard output and leaves a site of which fuzz/sitecheck.h
// holds; one directory serves every run, so each run replaces the last's.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/check.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/sitecheck.h"
#include "tests/support/commandrun.h"

using qrb::fuzz::check;
using qrb::fuzz::printable_lines;

namespace {

// The rules text as a regular file the reader may open by name.
std::string rules_file(const std::string& text, int& fd) {
    fd = memfd_create("rules.toml", 0);
    check(fd >= 0, "a memory file for the rules");
    check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "the rules written");
    return "/proc/self/fd/" + std::to_string(fd);
}

// The directory the sites are written into, made once and removed at exit.
const std::string& site_dir() {
    static const std::string dir = [] {
        std::string name = (std::filesystem::temp_directory_path() / "qrbtally-fuzz-site-XXXXXX").string();
        check(mkdtemp(name.data()) != nullptr, "a directory for the site");
        return name;
    }();
    // Registered once the name is made, so it runs before the name goes.
    static const int removed_at_exit = std::atexit([] { std::filesystem::remove_all(dir); });
    (void)removed_at_exit;
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const unsigned flags = data[0];
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> words;
    if (flags & 1) words.emplace_back("--summary");
    if (flags & 2) words.insert(words.end(), {"--window", (flags & 4) ? "0" : "1440"});
    if (flags & 8) words.insert(words.end(), {"--rule", (flags & 16) ? "km" : "rsgb"});
    const bool site = flags & 32;
    if (site) words.insert(words.end(), {"--report", site_dir()});
    int fd = -1;
    if (const size_t nul = rest.find('\0'); nul != std::string::npos) {
        words.insert(words.end(), {"--rules", rules_file(rest.substr(0, nul), fd)});
        rest.erase(0, nul + 1);
    }
    words.emplace_back("-");
    const qrb::test::CommandRun run = qrb::test::run_command(qrb::cli::check_command, words, rest);
    if (fd >= 0) close(fd);
    const std::string& written = run.out;

    check(run.status >= 0 && run.status <= 2, "a defined status");
    check(printable_lines(run.err, "\n"), "a message with unprintable bytes");
    if (site) {
        check(written.empty(), "a site's run wrote on standard output");
        qrb::fuzz::check_site(site_dir());
        return 0;
    }
    if (run.status == 2) {
        check(written.empty(), "rows written by a run that checked nothing");
        return 0;
    }
    const size_t header_end = written.find('\n');
    check(header_end != std::string::npos, "no header row");
    const auto columns = [](std::string_view line) { return std::count(line.begin(), line.end(), '\t'); };
    const auto header = columns(std::string_view(written).substr(0, header_end));
    for (size_t at = header_end + 1; at < written.size();) {
        const size_t end = written.find('\n', at);
        check(end != std::string::npos, "a row without its end");
        check(columns(std::string_view(written).substr(at, end - at)) == header, "a row without the header's columns");
        at = end + 1;
    }
    return 0;
}
