// tovik: maps its URL argument through tovik.ini and starts mox from the
// mapped installation, then waits for it.

#include "urlmapping.h"

#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {
const char *const kMappingFile = "tovik.ini";
constexpr int kExitDelaySeconds = 10;

// The folder of tovik.ini: TOVIK_DIR when set, else the fixed folder on
// Windows and the user's configuration folder elsewhere.
std::string baseFolder()
{
    const char *configured = std::getenv("TOVIK_DIR");
    if (configured && *configured)
        return configured;
#ifdef _WIN32
    return "C:\\tovik\\";
#else
    const char *xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return wplat::joinPath(xdg, "tovik/");
    const char *home = std::getenv("HOME");
    return wplat::joinPath(wplat::joinPath(home && *home ? home : ".", ".config"), "tovik/");
#endif
}

void writeTime(std::FILE *out)
{
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);
    std::fprintf(out, "%s ", when);
}

[[noreturn]] void fatal(const char *format, const std::string &text)
{
    writeTime(stderr);
    std::fprintf(stderr, format, text.c_str());
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
}
} // namespace

int main(int argc, char **argv)
{
    const std::string argument = argc > 1 ? argv[1] : "";

    const std::string base = baseFolder();
    // A base folder that cannot be entered leaves tovik.ini to the folder
    // tovik was started in.
    wplat::changeDirectory(base);
    std::ifstream file(kMappingFile, std::ios::binary);
    if (!file)
        fatal("Error when opening file: %s", std::strerror(errno));
    // Without an argument only a file without lines has a meaning: nothing
    // matches, and mox starts with an empty URL.
    if (argc < 2 && file.peek() != std::char_traits<char>::eof())
        fatal("%s", "Missing URL argument (usage: tovik URL)");
    const UrlMapping mapping = mapUrl(file, argument);
    if (mapping.status == UrlMapping::ReadError)
        fatal("Error while reading file: %s", mapping.error);
    if (mapping.status == UrlMapping::LineWithoutColon)
        fatal("Error in tovik.ini: %s (expected KEY:FOLDER or set:VALUE)", mapping.error);
    file.close();

    wplat::changeDirectory(mapping.folder);
    wplat::runAndWait(wplat::kMoxProgram, {"-aDA", "0", "-u", mapping.url});
    wplat::sleepSeconds(kExitDelaySeconds);
    return 0;
}
