// The tag in errcontext that names the step a fault handler resumes.
#pragma once

#include <string>

#include "record/contest.h"

// A fault goes to the handler of its kind (a disk fault carries its code, a
// printer fault nothing), which resumes the step this tag names.
void seterrcontext(Contest& contest, const std::string& tag);
