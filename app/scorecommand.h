// "qrbtally score": the printed log of a whole contest log, scored by the
// same flow that scores contacts typed in.
#pragma once

// args are the words after "score"; returns the exit status.
int scorecommand(int argc, char** argv);
