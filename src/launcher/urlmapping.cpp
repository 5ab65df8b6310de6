#include "urlmapping.h"

#include <cerrno>
#include <cstring>
#include <istream>

namespace {
enum class LineRead { Line, End, TooLong, Error };

LineRead readLine(std::istream &in, std::string &line)
{
    line.clear();
    std::istream::int_type c;
    bool any = false;
    while ((c = in.get()) != std::istream::traits_type::eof()) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() == kMaxMappingLine) {
            // The CR of a CR LF end does not count towards the limit.
            if (c == '\r' && in.peek() == '\n') {
                in.get();
                break;
            }
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
    if (in.bad())
        return LineRead::Error;
    if (!any)
        return LineRead::End;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return LineRead::Line;
}
} // namespace

UrlMapping mapUrl(std::istream &in, const std::string &argument)
{
    UrlMapping result;
    std::string setValue;
    std::string line;
    for (int number = 1;; ++number) {
        errno = 0;
        const LineRead read = readLine(in, line);
        if (read == LineRead::End)
            return result;
        if (read != LineRead::Line) {
            result.status = UrlMapping::ReadError;
            result.line = number;
            result.error = read == LineRead::TooLong
                               ? "line " + std::to_string(number) + " is longer than " +
                                     std::to_string(kMaxMappingLine) + " bytes"
                               : std::strerror(errno);
            return result;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            result.status = UrlMapping::LineWithoutColon;
            result.line = number;
            result.error = "line " + std::to_string(number) + " has no colon";
            return result;
        }
        const std::string key = line.substr(0, colon);
        if (key == "set") {
            const std::size_t second = line.find(':', colon + 1);
            setValue = line.substr(colon + 1, second == std::string::npos ? std::string::npos
                                                                          : second - colon - 1);
        }
        if (argument.compare(0, key.size(), key) == 0) {
            result.url = setValue + argument.substr(key.size());
            result.folder = line.substr(colon + 1);
            return result;
        }
    }
}
