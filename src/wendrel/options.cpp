/*
 * Builds the option table in the form OptionParser takes, for both scanning and usage text.
 * Letters must stay unique, as a lookup returns the first match, and a new long name can make a
 * shortened one ambiguous. Help texts carry no full stop because printUsage adds it.
 */
#include "options.h"

std::vector<OptionSpec> wendrelOptions()
{
    return {
        {"version", "Display version information", 'V', ArgumentKind::None},
        {"help", " Display this help", 'h', ArgumentKind::None},
        {"install", " Path to current installation directory", 'i', ArgumentKind::Required},
        {"patch", " Path to the directory containing the patch", 'u', ArgumentKind::Required},
        {"cmd", " Command line use to launch mox", 'c', ArgumentKind::Required},
        {"port", " MOX communication port", 'p', ArgumentKind::Required},
#ifdef _WIN32
        {"quiet", " Hide DOS console on Windows platforms", 'q', ArgumentKind::None},
#else
        // A console program here has no window of its own to hide.
        {"quiet", " Accepted and ignored", 'q', ArgumentKind::None},
#endif
        {"log-level", " Set the log level ([0-4])", 'l', ArgumentKind::Required},
    };
}
