// Placeholder until the printer target lands: the log goes nowhere.
#include "platform/printertarget.h"

PrinterTarget::PrinterTarget(std::string target) : target_(std::move(target)) {}
PrinterTarget::~PrinterTarget() { close(); }
void PrinterTarget::print(std::string_view) {}
void PrinterTarget::close() {}
