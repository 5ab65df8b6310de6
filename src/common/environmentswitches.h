#pragma once

class QString;

// The process environment as it was at the first call of either function;
// later changes to the environment are not seen.

// The variable's value, or an empty string when it is not set.
QString environmentValue(const QString &name);

// True when MOX_CONNECTIONDEBUG holds a decimal integer above 0.
bool connectionDebugEnabled();
