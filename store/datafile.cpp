// Placeholder until the data file lands.
#include "store/datafile.h"
#include "platform/faults.h"
std::string datafilebytes(const Contest&) { return {}; }
void readdatafile(std::string_view, Contest&) { throw DiskFault{62}; }
void savedata(const Contest& contest, Disk& disk) { disk.replace(contest.datafile, datafilebytes(contest)); }
void loaddata(Contest& contest, Disk& disk) { readdatafile(disk.readall(contest.datafile), contest); }
