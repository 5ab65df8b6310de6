#include "plabstractfontprovider.h"

#include "svg/qtsvgtinydocument.h"

PLAbstractFontProvider::~PLAbstractFontProvider()
{
    QtSvgTinyDocument::releaseFontProvider(this);
}
