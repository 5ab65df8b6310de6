#pragma once

#include <cstdint>

// Open-addressing hash table with zero-terminated byte-string keys and untyped
// value pointers, for the style lookups that run for every style attribute of
// every widget. Keys are stored by pointer, not copied: the caller keeps each
// key alive while it is in the table, and owns the values.
struct MyHashTable
{
    int32_t primeIndex;
    const char **keys;
    void **values;
    unsigned char *states; // MyHashSlotState per slot
    uint32_t size;
    uint32_t count;
    uint32_t deleted;
};

enum MyHashSlotState : unsigned char { MyHashEmpty = 0, MyHashUsed = 1, MyHashDeleted = 2 };

// A new table of 193 empty slots.
MyHashTable *myHashCreate();
// Frees the table and its arrays; keys and values stay with the caller.
void myHashDestroy(MyHashTable *h);

// The slot that holds key, or the slot where it would be inserted; the key
// is present when states[slot] is MyHashUsed.
int myHashFindSlot(const MyHashTable *h, const char *key);

// Inserts key when absent and returns its value entry (null for a new key),
// through which the caller reads or stores the value.
void **myHashInsert(MyHashTable *h, const char *key);

// Grows the table to the next prime when used slots outnumber deleted ones,
// else only clears out the deleted slots.
void myHashRehash(MyHashTable *h);

// The hash of a key: h = h * 9 + byte over its bytes, modulo 2^32.
uint32_t myHashCode(const char *key);

[[noreturn]] void myHashOutOfMemory();
