/*
 * Turns an argument vector into an ordered list of matches, driven by a table of option specs. The
 * scan loop hands each option word to the long or the short parser; both take the loop's index by
 * reference, so a value read from the following word is skipped by the loop as well. Both append
 * to the same match list, so a scan that fails keeps the matches found before the error.
 */
#include "optionparser.h"

#include <cstring>

namespace {
// A word that starts with a dash is not taken as a value: "-l -1" lacks its argument, while
// "-l=-1" passes "-1".
bool takesNextArgument(int index, int argc, const char *const *argv)
{
    return index + 1 < argc && argv[index + 1][0] != '-';
}
} // namespace

OptionParser::OptionParser(std::vector<OptionSpec> options)
    : m_options(std::move(options))
{}

const OptionSpec *OptionParser::findLetter(char letter) const
{
    for (const OptionSpec &o : m_options)
        if (o.letter == letter)
            return &o;
    return nullptr;
}

bool OptionParser::parse(int argc, const char *const *argv, FILE *errors)
{
    m_matches.clear();
    const char *program = argc > 0 ? argv[0] : "";
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        // A lone "-" or the first plain word ends the scan with success; the words after it are
        // not looked at.
        if (arg[0] != '-' || arg[1] == '\0')
            break;
        if (std::strcmp(arg, "--") == 0)
            break;
        const bool ok = arg[1] == '-' ? parseLong(program, arg + 2, i, argc, argv, errors)
                                      : parseShort(program, arg + 1, i, argc, argv, errors);
        if (!ok)
            return false;
    }
    return true;
}

bool OptionParser::parseLong(const char *program, const std::string &text, int &index, int argc,
                             const char *const *argv, FILE *errors)
{
    // Without "=" this is npos, and substr then takes the whole text as the name.
    const std::size_t equals = text.find('=');
    const std::string name = text.substr(0, equals);
    const OptionSpec *found = nullptr;
    int prefixMatches = 0;
    for (const OptionSpec &o : m_options) {
        // An exact name wins even if longer names that start with it were counted before.
        if (name == o.longName) {
            found = &o;
            prefixMatches = 1;
            break;
        }
        // With "patch" and "port" in the table, "p" counts two and is refused, while "po" counts
        // one and stands for "port".
        if (!name.empty() && std::strncmp(o.longName, name.c_str(), name.size()) == 0) {
            found = &o;
            ++prefixMatches;
        }
    }
    if (!found) {
        std::fprintf(errors, "%s: invalid option: %s\n", program, text.c_str());
        return false;
    }
    if (prefixMatches > 1) {
        std::fprintf(errors, "%s: ambigious match: %s\n", program, text.c_str());
        return false;
    }
    Match match{found->letter, {}, false};
    if (equals != std::string::npos) {
        if (found->argument == ArgumentKind::None) {
            std::fprintf(errors, "%s: erroneous argument: %s\n", program, text.c_str());
            return false;
        }
        match.value = text.substr(equals + 1);
        // Tells "--name=", which gives an empty value, from "--name" with no value at all.
        match.hasValue = true;
    } else if (found->argument == ArgumentKind::Required) {
        // Only a required argument may come from the next word; an optional one is read after "="
        // alone.
        if (!takesNextArgument(index, argc, argv)) {
            std::fprintf(errors, "%s: missing argument: %s\n", program, found->longName);
            return false;
        }
        match.value = argv[++index];
        match.hasValue = true;
    }
    m_matches.push_back(std::move(match));
    return true;
}

bool OptionParser::parseShort(const char *program, const char *text, int &index, int argc,
                              const char *const *argv, FILE *errors)
{
    // Letters may share a word, each giving its own match, but one that takes a value has to be
    // the last.
    for (const char *p = text; *p; ++p) {
        const OptionSpec *found = findLetter(*p);
        if (!found || *p == '=') {
            std::fprintf(errors, "%s: invalid option character: %c\n", program, *p);
            return false;
        }
        Match match{found->letter, {}, false};
        if (p[1] == '=') {
            if (found->argument == ArgumentKind::None) {
                std::fprintf(errors, "%s: erroneous argument: %c\n", program, *p);
                return false;
            }
            // The rest of the word is the value, so the cluster ends here: "-Vl=3" gives V, then l
            // with "3".
            match.value = p + 2;
            match.hasValue = true;
            m_matches.push_back(std::move(match));
            return true;
        }
        if (found->argument == ArgumentKind::Required) {
            // The value must come after "=" or as the next argument, never
            // glued to the letter.
            if (p[1] != '\0' || !takesNextArgument(index, argc, argv)) {
                std::fprintf(errors, "%s: missing argument: %c\n", program, *p);
                return false;
            }
            match.value = argv[++index];
            match.hasValue = true;
        }
        m_matches.push_back(std::move(match));
    }
    return true;
}

void OptionParser::printUsage(FILE *out, const char *program, const char *trailer) const
{
    // The trailer follows "[options]" directly, so it has to bring its own leading space.
    std::fprintf(out, "Usage: %s [options]%s\n", program, trailer);
    for (const OptionSpec &o : m_options) {
        switch (o.argument) {
        case ArgumentKind::Required:
            std::fprintf(out, "  -%c, --%s=VALUE\n", o.letter, o.longName);
            break;
        case ArgumentKind::Optional:
            std::fprintf(out, "  -%c, --%s[=VALUE]\n", o.letter, o.longName);
            break;
        case ArgumentKind::None:
            std::fprintf(out, "  -%c, --%s\n", o.letter, o.longName);
            break;
        }
        std::fprintf(out, "\t%s.\n", o.help);
    }
    std::fflush(out);
}
