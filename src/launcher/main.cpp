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

[[noreturn]] void fatal(const char *format, const std::string &text)
{
    char when[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s ", when);
    std::fprintf(stderr, format, text.c_str());
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::exit(1);
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        fatal("%s", "Missing URL argument (usage: tovik URL)");
    const std::string argument = argv[1];

    wplat::changeDirectory(baseFolder());
    std::ifstream file(kMappingFile, std::ios::binary);
    if (!file)
        fatal("Error when opening file: %s", std::strerror(errno));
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
