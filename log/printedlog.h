// The printed log: header block, contact line, page-total lines and the
// total-score block, as bytes with CR LF line ends.
#pragma once

#include <string>
#include <vector>

#include "platform/printer.h"
#include "record/contest.h"

// The lines of each output, each line with its CR LF.
std::vector<std::string> headerlines(const Contest& contest);
std::string contactline(const Contest& contest);
std::vector<std::string> pagetotallines(const Contest& contest);
std::vector<std::string> totalscorelines(const Contest& contest);

// Send them to the printer line by line; a fault throws PrinterFault out of
// the line that failed, after the lines before it were sent.
void printheader(const Contest& contest, Printer& printer);
void printcontact(const Contest& contest, Printer& printer);
void printpagetotal(const Contest& contest, Printer& printer);
void printtotalscore(const Contest& contest, Printer& printer);
