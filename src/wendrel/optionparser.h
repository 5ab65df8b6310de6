#pragma once

#include <cstdio>
#include <string>
#include <vector>

enum class ArgumentKind { None, Required, Optional };

struct OptionSpec
{
    const char *longName;
    const char *help;
    char letter;
    ArgumentKind argument;
};

// getopt-like scanning of "-x", "-xy", "-x=VALUE", "-x VALUE", "--name",
// "--name=VALUE" and "--name VALUE", where a long name may be shortened to
// any prefix that names one option only.
class OptionParser
{
public:
    struct Match
    {
        char letter;
        std::string value;
        bool hasValue;
    };

    explicit OptionParser(std::vector<OptionSpec> options);

    // Scans argv from its second element. Errors go to errors with the
    // program name (argv[0]) in front; false on the first error.
    bool parse(int argc, const char *const *argv, FILE *errors = stderr);
    const std::vector<Match> &matches() const { return m_matches; }
    void printUsage(FILE *out, const char *program, const char *trailer = "") const;

private:
    const OptionSpec *findLetter(char letter) const;
    bool parseLong(const char *program, const std::string &text, int &index, int argc,
                   const char *const *argv, FILE *errors);
    bool parseShort(const char *program, const char *text, int &index, int argc,
                    const char *const *argv, FILE *errors);

    std::vector<OptionSpec> m_options;
    std::vector<Match> m_matches;
};
