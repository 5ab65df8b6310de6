/* The table of callbacks through which a front-call extension library reads
 * the parameters of a call and leaves its return values. The client passes it
 * as the only argument of every exported front-call function. Plain C, so
 * that libraries in C and C++ build against the same header. */
#ifndef FCEXTENSIONCALLBACKS_H
#define FCEXTENSIONCALLBACKS_H

#ifdef __cplusplus
class QString;
typedef QString FCExtQString;
extern "C" {
#else
/* The client's own QString objects, opaque to C. */
typedef struct FCExtQString FCExtQString;
#endif

#if defined(_WIN32)
#define FCEXT_EXPORT __declspec(dllexport)
#else
#define FCEXT_EXPORT __attribute__((visibility("default")))
#endif

/* Longest text, in bytes or UTF-16 code units without the terminating zero,
 * that a pop or fcExtFrontEndValue copies; a longer text is cut at a
 * character boundary. A buffer of FCEXT_MAX_TEXT + 1 units always suffices. */
#define FCEXT_MAX_TEXT 32767

/* Types of the values on the stack (fcExtTopType); 2 means an empty stack. */
#define FCEXT_TYPE_INTEGER 0
#define FCEXT_TYPE_STRING 1
#define FCEXT_STACK_EMPTY 2

/* Null flags come back as 0 or 1. A negative length given to
 * fcExtPushLocal8Bit (top bit 0x8000 set) reads up to the terminating zero; a
 * negative maxLength given to fcExtPushUtf16 cuts nothing. */
typedef struct FCExtensionCallbacks
{
    short (*fcExtParamCount)(void);
    short (*fcExtReturnCount)(void);
    void (*fcExtPopInt)(int *value, short *isNull);
    void (*fcExtPushInt)(int value, short isNull);
    void (*fcExtPopLocal8Bit)(char *buffer, short *length, short *isNull);
    void (*fcExtPushLocal8Bit)(const char *text, short length, short isNull);
    void (*fcExtFrontEndValue)(const char *name, char *buffer, short *length);
    void (*fcExtPopUtf16)(unsigned short *buffer, short *length, short *isNull);
    void (*fcExtPushUtf16)(const unsigned short *text, short maxLength, short isNull);
    void (*fcExtPopQString)(FCExtQString *out);
    void (*fcExtPushQString)(const FCExtQString *text);
    int (*fcExtTopType)(void);
    void (*fcExtSetVariable)(const FCExtQString *name, const FCExtQString *value);
    void (*fcExtGetVariable)(const FCExtQString *name, FCExtQString *value);
} FCExtensionCallbacks;

/* An exported front-call function: named exactly like the call; a negative
 * result fails the call (status -3). "initialize" and "finalize" take no
 * argument. */
typedef int (*FCExtensionFunction)(const FCExtensionCallbacks *callbacks);
typedef void (*FCExtensionHook)(void);

#ifdef __cplusplus
}
#endif

#endif
