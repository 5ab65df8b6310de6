/*
 * Guards one boolean with a function-local static mutex, so reads and writes from different
 * threads never overlap.
 */
#include "common/qarecordingflag.h"

#include <QMutex>

namespace {

QMutex &flagMutex()
{
    static QMutex mutex;
    return mutex;
}

bool recording = false;

} // namespace

bool qaRecordingFlag()
{
    QMutexLocker lock(&flagMutex());
    return recording;
}

void setQARecordingFlag(bool on)
{
    QMutexLocker lock(&flagMutex());
    recording = on;
}
