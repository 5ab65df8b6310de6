// Stand-in for mox in the updater and launcher tests: records its working
// folder and its arguments, one per line, in the file named by
// MOX_STANDIN_RECORD (written whole, then renamed into place).

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    const char *record = std::getenv("MOX_STANDIN_RECORD");
    if (!record)
        return 2;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 3;
    const std::string partial = std::string(record) + ".part";
    FILE *f = std::fopen(partial.c_str(), "w");
    if (!f)
        return 4;
    std::fprintf(f, "%s\n", cwd);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return std::rename(partial.c_str(), record) == 0 ? 0 : 5;
}
