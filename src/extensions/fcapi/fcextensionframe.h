// The frame every front-call export of the extension libraries shares: the
// parameter and return counts checked before anything is popped, texts and
// numbers popped and pushed through the client's callbacks.
#pragma once

#include "extensions/fcapi/fcextensioncallbacks.h"

#include <QString>

namespace FCExtensionFrame {

// Exactly `parameters` parameters (one more when `optionalLast`) and
// `returns` return values.
inline bool countsFit(const FCExtensionCallbacks *cb, int parameters, int returns = 1,
                      bool optionalLast = false)
{
    const int count = cb->fcExtParamCount();
    const bool paramsFit = count == parameters || (optionalLast && count == parameters + 1);
    return paramsFit && cb->fcExtReturnCount() == returns;
}

inline QString popText(const FCExtensionCallbacks *cb)
{
    QString text;
    cb->fcExtPopQString(&text);
    return text;
}

inline void pushInt(const FCExtensionCallbacks *cb, int value)
{
    cb->fcExtPushInt(value, 0);
}

} // namespace FCExtensionFrame
