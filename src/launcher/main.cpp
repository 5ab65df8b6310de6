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

// Where tovik.ini is looked for and what its lines say, for a start that
// finds no file. path: the file looked for; base: the
// folder it is looked for first, entered or not.
void describeMappingFile(std::FILE *out, const std::string &path, const std::string &base,
                         bool inBase)
{
    if (inBase)
        std::fprintf(out, "tovik reads %s.\n", path.c_str());
    else
        std::fprintf(out,
                     "tovik reads %s, in the folder it was started in: %s cannot be entered.\n",
                     path.c_str(), base.c_str());
    std::fprintf(out, "It reads $TOVIK_DIR/tovik.ini when TOVIK_DIR is set, else "
#ifdef _WIN32
                      "C:\\tovik\\tovik.ini"
#else
                      "$XDG_CONFIG_HOME/tovik/tovik.ini (~/.config/tovik/tovik.ini without "
                      "XDG_CONFIG_HOME)"
#endif
                      ",\nand tovik.ini in the folder it was started in when that folder cannot "
                      "be entered.\n"
                      "One line each, read in order until one matches:\n"
                      "  set:VALUE    VALUE replaces the key of a later line that matches\n"
                      "  KEY:FOLDER   an argument that begins with KEY starts the mox of FOLDER\n"
                      "               with the argument, KEY replaced by the last VALUE\n");
}

// The file as looked for: in the working folder, which is the base folder
// unless that could not be entered.
std::string mappingFilePath()
{
    const std::string here = wplat::realPath(".");
    return here.empty() ? kMappingFile : wplat::joinPath(here, kMappingFile);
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
    const bool inBase = wplat::changeDirectory(base);
    std::ifstream file(kMappingFile, std::ios::binary);
    if (!file) {
        const std::string reason = std::strerror(errno);
        const std::string path = mappingFilePath();
        writeTime(stderr);
        std::fprintf(stderr, "Error when opening file: %s (%s)\n", reason.c_str(), path.c_str());
        describeMappingFile(stderr, path, base, inBase);
        std::fflush(stderr);
        return 1;
    }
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
