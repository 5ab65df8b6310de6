// The Windows shell's document and program starter (ShellExecuteW) and the
// system's error texts (FormatMessageW). Elsewhere an executable file starts
// with the parameters as its argument list, never through a command
// interpreter; other files and URLs go to the desktop's handler.
#pragma once

#include <QString>
#include <QtGlobal>

class ShellService
{
public:
    // Result codes of the shell below 33, as Windows gives them.
    enum : int { FileNotFound = 2, AccessDenied = 5, NoAssociation = 31 };

    virtual ~ShellService();

    // The installed service, else the platform's.
    static ShellService *instance();
    // Installs a service (not owned); null goes back to the platform's.
    static void install(ShellService *service);

    // Above 32 when the request was accepted, else the shell's error code;
    // the system error of a failure stays for lastError(). An empty verb is
    // the file's default action.
    virtual int shellExecute(const QString &verb, const QString &file, const QString &parameters);
    // The system error of the calling thread's last failed request, 0 none.
    virtual quint32 lastError() const;
    // The system's text for an error in the user's language; empty when it
    // has none.
    virtual QString formatMessage(quint32 error) const;

protected:
    quint32 m_lastError = 0;
};
