/*
 * Keeps three parallel arrays in which the same index means the same slot, and resolves collisions
 * by probing further slots. Lookup, insertion and rehashing share one search routine, so they
 * agree on where a key lives. Insertion counts used and deleted slots and rebuilds the table
 * before it gets too full for probing to end at an empty slot.
 */
#include "common/myhash.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Fatal in every build: a broken table must not go on silently.
#define MYHASH_CHECK(cond)                                                                         \
    do {                                                                                           \
        if (Q_UNLIKELY(!(cond)))                                                                   \
            qt_assert(#cond, __FILE__, __LINE__);                                                  \
    } while (false)

namespace {

const uint32_t primes[] = {53u,        97u,         193u,        389u,       769u,       1543u,
                           3079u,      6151u,       12289u,      24593u,     49157u,     98317u,
                           196613u,    393241u,     786433u,     1572869u,   3145739u,   6291469u,
                           12582917u,  25165843u,   50331653u,   100663319u, 201326611u, 402653189u,
                           805306457u, 1610612741u, 3221225473u, 4294967291u};
const int num_primes = int(sizeof(primes) / sizeof(primes[0]));

// Zeroed memory is what makes new slots MyHashEmpty and new values null. Failure ends the process,
// so callers use the result unchecked.
void *allocZeroed(size_t count, size_t itemSize)
{
    void *p = std::calloc(count, itemSize);
    if (!p)
        myHashOutOfMemory();
    return p;
}

void allocArrays(MyHashTable *h)
{
    h->keys = static_cast<const char **>(allocZeroed(h->size, sizeof(const char *)));
    h->values = static_cast<void **>(allocZeroed(h->size, sizeof(void *)));
    h->states = static_cast<unsigned char *>(allocZeroed(h->size, 1));
}

void freeArrays(MyHashTable *h)
{
    std::free(h->keys);
    std::free(h->values);
    std::free(h->states);
}

} // namespace

// Bytes are taken as unsigned, so a key hashes alike whether char is signed or not: "ab" gives 97
// * 9 + 98 = 971.
uint32_t myHashCode(const char *key)
{
    uint32_t hash = 0;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(key); *c; ++c)
        hash = hash * 9u + *c;
    return hash;
}

MyHashTable *myHashCreate()
{
    auto *h = static_cast<MyHashTable *>(allocZeroed(1, sizeof(MyHashTable)));
    h->primeIndex = 2;
    h->size = primes[h->primeIndex];
    allocArrays(h);
    return h;
}

void myHashDestroy(MyHashTable *h)
{
    if (!h)
        return;
    freeArrays(h);
    std::free(h);
}

int myHashFindSlot(const MyHashTable *h, const char *key)
{
    const uint32_t hash = myHashCode(key);
    const uint64_t size = h->size;
    // Double hashing; size is prime, so the sequence visits every slot.
    uint64_t slot = hash % size;
    // Between 1 and size - 1, so probing moves on each time. With 193 slots, "a" (hash 97) starts
    // at 97, steps by 98 and next tries (97 + 98) % 193 = 2.
    const uint64_t step = hash % (size - 1) + 1;
    int firstDeleted = -1;
    for (uint64_t probes = 0; probes < size; ++probes) {
        switch (h->states[slot]) {
        case MyHashEmpty:
            return firstDeleted >= 0 ? firstDeleted : int(slot);
        case MyHashDeleted:
            // Only remembered for now, as the key may still sit further along the sequence.
            if (firstDeleted < 0)
                firstDeleted = int(slot);
            break;
        default:
            if (std::strcmp(h->keys[slot], key) == 0)
                return int(slot);
            break;
        }
        slot = (slot + step) % size;
    }
    MYHASH_CHECK(firstDeleted >= 0);
    return firstDeleted;
}

void **myHashInsert(MyHashTable *h, const char *key)
{
    MYHASH_CHECK(key != 0);
    // Runs before the search because it replaces the arrays: slots and value entries obtained
    // earlier are no longer valid. At 193 slots it triggers once used and deleted ones together
    // reach 97.
    if (h->size / 2 < h->count + h->deleted)
        myHashRehash(h);
    const int slot = myHashFindSlot(h, key);
    if (h->states[slot] == MyHashUsed)
        return &h->values[slot];
    if (h->states[slot] == MyHashDeleted)
        --h->deleted;
    h->keys[slot] = key;
    h->states[slot] = MyHashUsed;
    ++h->count;
    return &h->values[slot];
}

void myHashRehash(MyHashTable *h)
{
    MyHashTable old = *h;
    // 97 used slots and none deleted move a table of 193 to 389; 40 used and 57 deleted keep it at
    // 193.
    if (h->count > h->deleted) {
        ++h->primeIndex;
        MYHASH_CHECK(h->primeIndex < num_primes);
        h->size = primes[h->primeIndex];
    }
    allocArrays(h);
    h->count = 0;
    h->deleted = 0;
    for (uint32_t i = 0; i < old.size; ++i) {
        if (old.states[i] != MyHashUsed)
            continue;
        const int slot = myHashFindSlot(h, old.keys[i]);
        h->keys[slot] = old.keys[i];
        h->values[slot] = old.values[i];
        h->states[slot] = MyHashUsed;
        ++h->count;
    }
    freeArrays(&old);
}

void myHashOutOfMemory()
{
    std::fputs("Out of memory error. Program ends.\n", stderr);
    std::exit(1);
}
