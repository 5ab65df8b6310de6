// Whether the system's security package for Kerberos logins is there. Linux
// has none: the answer is no unless a test puts one in.
#pragma once

#include <optional>

// Checked once per process and remembered.
bool securityPackageAvailable();
// A test's answer; nullopt goes back to the system's.
void setSecurityPackageAvailable(std::optional<bool> available);
