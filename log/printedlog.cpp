// Placeholder until the printed log lands.
#include "log/printedlog.h"
std::vector<std::string> headerlines(const Contest&) { return {}; }
std::string contactline(const Contest&) { return {}; }
std::vector<std::string> pagetotallines(const Contest&) { return {}; }
std::vector<std::string> totalscorelines(const Contest&) { return {}; }
void printheader(const Contest&, Printer&) {}
void printcontact(const Contest&, Printer&) {}
void printpagetotal(const Contest&, Printer&) {}
void printtotalscore(const Contest&, Printer&) {}
