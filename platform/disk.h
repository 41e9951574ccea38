// The files the operator names. Every failure throws DiskFault with the
// error code the recovery shows.
#pragma once

#include <string>
#include <string_view>

class Disk {
public:
    virtual ~Disk() = default;
    // The whole content of the file named as typed.
    virtual std::string readall(const std::string& name) = 0;
    // Creates the file, or replaces the whole content of an existing one.
    virtual void replace(const std::string& name, std::string_view bytes) = 0;
};
