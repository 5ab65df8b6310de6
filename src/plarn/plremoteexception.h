#pragma once

#include "plarn_global.h"

#include <QString>

// An exception that the report engine reported inside the stream, with the
// chain of causes it wrapped. The chain is not owned by its members; the
// report that read it frees it.
class PLARN_EXPORT PLRemoteException
{
public:
    PLRemoteException(const QString &className, const QString &message, const QString &stackTrace);

    QString getClassName() const { return m_className; }
    QString getMessage() const { return m_message; }
    QString getStackTrace(bool withWrapped) const;
    QString toString() const;
    PLRemoteException *getWrappedException() const { return m_wrappedException; }
    // Appends at the end of the chain.
    void setWrappedException(PLRemoteException *exception);

private:
    QString m_className;
    QString m_message;
    QString m_stackTrace;
    PLRemoteException *m_wrappedException = nullptr;
};
