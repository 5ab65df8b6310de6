// An open key of the system registry that values are written to. The terminal
// program reads its session from such a key; where no registry exists a
// stand-in takes the values.
#pragma once

#include <cstddef>
#include <cstdint>

class RegistryKey
{
public:
    virtual ~RegistryKey() = default;

    // A string value (REG_SZ) holding the bytes as given, terminating zero
    // included.
    virtual bool setStringValue(const char *name, const char *bytes, std::size_t size) = 0;
    // A 32-bit number value (REG_DWORD).
    virtual bool setNumberValue(const char *name, std::uint32_t value) = 0;
    virtual bool close() = 0;
};
