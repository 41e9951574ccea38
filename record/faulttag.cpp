#include "record/faulttag.h"

void seterrcontext(Contest& contest, const std::string& tag) { contest.errcontext = tag; }
