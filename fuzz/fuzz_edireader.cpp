// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a log for "qrbtally score", in any of the formats (EDI,
// ADIF, Cabrillo) or as a list. The reading never crashes or hangs, keeps
// the lines of records and problems inside the input and in order, and
// the check of what it read ends with a defined status. Each log read and
// written again as EDI reads back with as many records; written as ADIF
// and Cabrillo it reads back with no more.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/score.h"
#include "edi/batchlog.h"
#include "edi/logfile.h"
#include "edi/logwriters.h"
#include "fuzz/fuzzcheck.h"

using qrb::fuzz::check;

namespace {

std::size_t records_read_back(std::string text) {
    std::FILE* in = text.empty() ? std::fopen("/dev/null", "rb") : fmemopen(text.data(), text.size(), "rb");
    qrb::edi::LineReader lines(in, {1 << 16, 1 << 24});
    std::size_t records = 0;
    qrb::edi::read_file_logs(lines, [&](qrb::edi::EdiLog&& log) { records += log.qsos.size(); });
    std::fclose(in);
    return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::FILE* in = text.empty() ? std::fopen("/dev/null", "rb") : fmemopen(text.data(), text.size(), "rb");
    qrb::edi::LineReader lines(in, {256, 1 << 16});
    const qrb::edi::BatchInput input = qrb::edi::read_batch_logs(lines, {200, 20});
    std::fclose(in);
    const long last = lines.number();
    // ADIF has no lines: a file may hold several records on one, which read
    // with that line's number. Every other format has a record to a line.
    const long shared = input.format == qrb::edi::LogFormat::adif ? 1 : 0;
    for (const qrb::edi::EdiLog& log : input.logs) {
        long previous = 0;
        for (const qrb::edi::EdiQso& qso : log.qsos) {
            check(qso.line >= 1 && qso.line + shared > previous && qso.line <= last, "records in line order");
            check(!qso.call.empty(), "a record has a call");
            previous = qso.line;
        }
        for (const qrb::edi::EdiProblem& problem : log.problems)
            check(problem.line >= 0 && problem.line <= last, "problem lines");
        check(log.problems.size() <= 20, "problems kept within the limit");
        if (input.edi) {
            // A call of control bytes alone is written as no call.
            std::size_t calls = 0;
            for (const qrb::edi::EdiQso& qso : log.qsos)
                calls += std::any_of(qso.call.begin(), qso.call.end(), [](char c) {
                    const auto byte = static_cast<unsigned char>(c);
                    return byte > ' ' && byte != 0x7F;
                });
            check(records_read_back(qrb::edi::edi_text(log)) == calls, "EDI written reads back whole");
            check(records_read_back(qrb::edi::adif_text({log})) <= log.qsos.size(), "ADIF written reads back");
            check(records_read_back(qrb::edi::cabrillo_text({log})) <= log.qsos.size(), "Cabrillo written reads back");
        }
    }
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (const bool check_mode : {false, true}) {
        qrb::cli::ScoreSettings settings;
        settings.check = check_mode;
        settings.rule = qrb::scoring::Rule::km;
        const int status = qrb::cli::score_log(settings, text, sink, sink);
        check(status >= 0 && status <= 2, "a defined status");
    }
    std::fclose(sink);
    return 0;
}
