// "qrbtally qrb": distance, bearing and points of locator pairs.
#pragma once

// args are the words after "qrb"; returns the exit status.
int qrbcommand(int argc, char** argv);
