#pragma once

#include "plarn_global.h"

#include <QString>

class PLAbstractFont;

// Where the SVG renderer finds the report fonts that a page document lacks.
class PLARN_EXPORT PLAbstractFontProvider
{
public:
    PLAbstractFontProvider() = default;
    Q_DISABLE_COPY(PLAbstractFontProvider)

    // The font registered under that name, or null. The answer is used only
    // during the call that asked for it.
    virtual PLAbstractFont *getFont(const QString &family) = 0;

protected:
    // Never deleted through this interface. Going away drops the SVG fonts
    // that the renderer wrapped around this provider's fonts, so that no
    // later provider (another report) sees them.
    ~PLAbstractFontProvider();
};
