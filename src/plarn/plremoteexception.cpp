#include "plremoteexception.h"

PLRemoteException::PLRemoteException(const QString &className, const QString &message,
                                     const QString &stackTrace)
    : m_className(className)
    , m_message(message)
    , m_stackTrace(stackTrace)
{}

QString PLRemoteException::getStackTrace(bool withWrapped) const
{
    QString text = m_stackTrace;
    for (const PLRemoteException *e = m_wrappedException; withWrapped && e;
         e = e->m_wrappedException)
        text += QLatin1Char('\n') + e->m_stackTrace;
    return text;
}

QString PLRemoteException::toString() const
{
    QString text;
    for (const PLRemoteException *e = this; e; e = e->m_wrappedException)
        text += e->m_className + QLatin1Char(':') + e->m_message + QLatin1Char('\n') +
                e->m_stackTrace + QLatin1Char('\n');
    return text;
}

void PLRemoteException::setWrappedException(PLRemoteException *exception)
{
    PLRemoteException *last = this;
    while (last->m_wrappedException)
        last = last->m_wrappedException;
    // A chain that already holds the exception would loop for ever.
    for (const PLRemoteException *e = exception; e; e = e->m_wrappedException)
        if (e == last)
            return;
    last->m_wrappedException = exception;
}
