#pragma once

#include <QtCore/qglobal.h>

#if defined(PLARN_LIBRARY)
#define PLARN_EXPORT Q_DECL_EXPORT
#else
#define PLARN_EXPORT Q_DECL_IMPORT
#endif

// Classes of the internal SVG renderer are not part of the library's
// interface; they are exported only so that its own tests can reach them.
#define PLARN_INTERNAL_EXPORT PLARN_EXPORT
