/* The extension library of the front-call tests: each export drives the
 * callback table in one way and leaves what it saw as return values. */
#include "extensions/fcapi/fcextensioncallbacks.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Appends a line to the file named by the variable, when it is set. */
static void mark(const char *variable)
{
    const char *path = getenv(variable);
    FILE *file = path ? fopen(path, "a") : NULL;
    if (file) {
        fputs("x\n", file);
        fclose(file);
    }
}

FCEXT_EXPORT void initialize(void)
{
    mark("FCTEST_INIT_MARKER");
}

FCEXT_EXPORT void finalize(void)
{
    mark("FCTEST_FINAL_MARKER");
}

/* Pops every value: the first fcExtTopType, then "i<value>" or "s<text>" with
 * "N" for a null flag, last parameter first. */
FCEXT_EXPORT int stackOrder(const FCExtensionCallbacks *cb)
{
    static char text[FCEXT_MAX_TEXT + 1];
    static char value[FCEXT_MAX_TEXT + 1];
    int type = cb->fcExtTopType();
    snprintf(text, sizeof text, "%d:", type);
    while ((type = cb->fcExtTopType()) != FCEXT_STACK_EMPTY) {
        short isNull = 9;
        size_t used = strlen(text);
        if (type == FCEXT_TYPE_INTEGER) {
            int number = -99;
            cb->fcExtPopInt(&number, &isNull);
            snprintf(text + used, sizeof text - used, "i%d%s,", number, isNull ? "N" : "");
        } else {
            short length = -1;
            value[0] = 0;
            cb->fcExtPopLocal8Bit(value, &length, &isNull);
            snprintf(text + used, sizeof text - used, "s%s%s,", value, isNull ? "N" : "");
        }
    }
    cb->fcExtPushLocal8Bit(text, -1, 0);
    return 0;
}

FCEXT_EXPORT int counts(const FCExtensionCallbacks *cb)
{
    cb->fcExtPushInt(cb->fcExtParamCount(), 0);
    cb->fcExtPushInt(cb->fcExtReturnCount(), 0);
    return 0;
}

FCEXT_EXPORT int pushThree(const FCExtensionCallbacks *cb)
{
    cb->fcExtPushInt(1, 0);
    cb->fcExtPushInt(2, 0);
    cb->fcExtPushInt(3, 0);
    return 0;
}

FCEXT_EXPORT int nothing(const FCExtensionCallbacks *cb)
{
    (void)cb;
    return 0;
}

FCEXT_EXPORT int failing(const FCExtensionCallbacks *cb)
{
    cb->fcExtPushInt(7, 0);
    return -1;
}

FCEXT_EXPORT int nulls(const FCExtensionCallbacks *cb)
{
    cb->fcExtPushInt(5, 1);
    cb->fcExtPushLocal8Bit("ignored", 7, 1);
    cb->fcExtPushUtf16(NULL, 0, 1);
    return 0;
}

/* Pushes with length -1 and 3 (a zero inside the three bytes too) and
 * reports the lengths that come back. */
FCEXT_EXPORT int local8(const FCExtensionCallbacks *cb)
{
    char buffer[16];
    short untilZero = 0, exactlyThree = 0, isNull = 0;
    cb->fcExtPushLocal8Bit("abc\0def", -1, 0);
    cb->fcExtPopLocal8Bit(buffer, &untilZero, &isNull);
    cb->fcExtPushLocal8Bit("a\0cdef", 3, 0);
    cb->fcExtPopLocal8Bit(buffer, &exactlyThree, &isNull);
    cb->fcExtPushInt(untilZero, 0);
    cb->fcExtPushInt(exactlyThree, 0);
    cb->fcExtPushLocal8Bit("abcdef", 3, 0);
    return 0;
}

FCEXT_EXPORT int utf16(const FCExtensionCallbacks *cb)
{
    static const unsigned short hello[] = {'h', 'e', 'l', 'l', 'o', 0};
    cb->fcExtPushUtf16(hello, 2, 0);
    cb->fcExtPushUtf16(hello, -1, 0);
    return 0;
}

/* Pops two long strings into buffers of exactly the documented size (the
 * sanitizer build catches a write past them) and pushes what came back:
 * the 8-bit text, its length and the UTF-16 length. */
FCEXT_EXPORT int bigPop(const FCExtensionCallbacks *cb)
{
    unsigned short *wide = malloc((FCEXT_MAX_TEXT + 1) * sizeof(unsigned short));
    char *narrow = malloc(FCEXT_MAX_TEXT + 1);
    short wideLength = -1, narrowLength = -1, isNull = 0;
    cb->fcExtPopUtf16(wide, &wideLength, &isNull);
    cb->fcExtPopLocal8Bit(narrow, &narrowLength, &isNull);
    cb->fcExtPushLocal8Bit(narrow, narrowLength, 0);
    cb->fcExtPushInt(narrowLength, 0);
    cb->fcExtPushInt(wideLength, 0);
    cb->fcExtPushInt(wide[wideLength] == 0 && narrow[narrowLength] == 0, 0);
    free(wide);
    free(narrow);
    return 0;
}

FCEXT_EXPORT int frontEnd(const FCExtensionCallbacks *cb)
{
    static char buffer[FCEXT_MAX_TEXT + 1];
    short length = -1;
    cb->fcExtFrontEndValue("frontEndPath", buffer, &length);
    cb->fcExtPushLocal8Bit(buffer, length, 0);
    cb->fcExtFrontEndValue("somethingElse", buffer, &length);
    cb->fcExtPushInt(length + (buffer[0] == 0 ? 100 : 0), 0);
    cb->fcExtFrontEndValue(NULL, buffer, &length);
    cb->fcExtPushInt(length, 0);
    return 0;
}
