#pragma once

#include <iosfwd>
#include <string>

// Maps the launcher's argument through the lines of tovik.ini: "set:VALUE"
// lines give the text that replaces a matched key, "KEY:FOLDER" lines map an
// argument that begins with KEY to the installation in FOLDER.
struct UrlMapping
{
    enum Status { Ok, ReadError, LineWithoutColon };
    Status status = Ok;
    std::string url;    // empty when no line matched
    std::string folder; // empty when no line matched
    std::string error;  // the reason of a failure
    int line = 0;       // the line of a failure, from 1
};

constexpr std::size_t kMaxMappingLine = 65536;

UrlMapping mapUrl(std::istream &in, const std::string &argument);
