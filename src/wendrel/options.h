#pragma once

#include "optionparser.h"

#include <vector>

// The updater's command-line options, in the order of its usage text.
std::vector<OptionSpec> wendrelOptions();
