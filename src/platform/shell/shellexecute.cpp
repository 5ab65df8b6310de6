#include "platform/shell/shellexecute.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#endif

namespace {

ShellService *&installedService()
{
    static ShellService *service = nullptr;
    return service;
}

#ifndef Q_OS_WIN
// The system errors the stand-in reports, numbered as on Windows.
constexpr quint32 errorFileNotFound = 2;
constexpr quint32 errorAccessDenied = 5;
constexpr quint32 errorNoAssociation = 1155;

// A URL with a scheme of more than one letter (one letter is a drive).
bool isUrl(const QString &text)
{
    const QUrl url(text);
    return url.isValid() && url.scheme().size() > 1;
}
#endif

} // namespace

ShellService::~ShellService() = default;

ShellService *ShellService::instance()
{
    static ShellService platform;
    ShellService *service = installedService();
    return service ? service : &platform;
}

void ShellService::install(ShellService *service)
{
    installedService() = service;
}

quint32 ShellService::lastError() const
{
    return m_lastError;
}

#ifdef Q_OS_WIN

int ShellService::shellExecute(const QString &verb, const QString &file, const QString &parameters)
{
    const auto result = reinterpret_cast<qintptr>(ShellExecuteW(
        nullptr, verb.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(verb.utf16()),
        reinterpret_cast<LPCWSTR>(file.utf16()),
        parameters.isEmpty() ? nullptr : reinterpret_cast<LPCWSTR>(parameters.utf16()), nullptr,
        SW_SHOWNORMAL));
    m_lastError = result > 32 ? 0 : GetLastError();
    return int(result);
}

QString ShellService::formatMessage(quint32 error) const
{
    if (error == 0)
        return QString();
    wchar_t *buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    const QString text = QString::fromWCharArray(buffer, int(length)).trimmed();
    LocalFree(buffer);
    return text;
}

#else

int ShellService::shellExecute(const QString &verb, const QString &file, const QString &parameters)
{
    m_lastError = 0;
    if (!verb.isEmpty() && verb.compare(QLatin1String("open"), Qt::CaseInsensitive) != 0) {
        m_lastError = errorNoAssociation;
        return NoAssociation;
    }
    if (isUrl(file) && !QUrl(file).isLocalFile()) {
        if (QDesktopServices::openUrl(QUrl(file)))
            return 42;
        m_lastError = errorNoAssociation;
        return NoAssociation;
    }
    const QString path = isUrl(file) ? QUrl(file).toLocalFile() : file;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        m_lastError = errorFileNotFound;
        return FileNotFound;
    }
    if (info.isFile() && info.isExecutable()) {
        // An argument list: a ";" or "|" in the parameters is only text.
        if (QProcess::startDetached(info.absoluteFilePath(), QProcess::splitCommand(parameters)))
            return 42;
        m_lastError = errorAccessDenied;
        return AccessDenied;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath())))
        return 42;
    m_lastError = errorNoAssociation;
    return NoAssociation;
}

QString ShellService::formatMessage(quint32 error) const
{
    switch (error) {
    case errorFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case errorAccessDenied:
        return QStringLiteral("Access is denied.");
    case errorNoAssociation:
        return QStringLiteral("No application is associated with the specified file for this "
                              "operation.");
    default:
        return QString();
    }
}

#endif
