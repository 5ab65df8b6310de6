#include "terminal/protocoltable.h"

const protocol_entry protocol_table[PROTOCOL_COUNT] = {
    {"ssh", "SSH", 3, 22, 12},
    {"telnet", "Telnet", 1, 23, 0},
    {"rlogin", "Rlogin", 2, 513, 0},
    {"supdup", "SUPDUP", 6, 95, 3},
    {"ssh-connection", "Bare ssh-connection", 4, 0, 12},
};

const protocol_entry *find_protocol(int number)
{
    for (const protocol_entry &entry : protocol_table) {
        if (entry.number == number)
            return &entry;
    }
    return nullptr;
}
