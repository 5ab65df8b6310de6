// Placeholders of command templates: the values known only on the desktop at
// run time, and the snippets that tell a runtime on another host how to reach
// this one.
#include "exe-monitor/monitor.h"

#include "common/clientidentity.h"
#include "common/environmentswitches.h"
#include "connection/frontendid.h"
#include "platform/systemidentity.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>

namespace {

struct PlaceholderValues
{
    QString loopback = QHostAddress(QHostAddress::LocalHost).toString();
    QString feid = frontEndId();
    QString feid2 = frontEndId2();
    QString account;
    QString user = currentUserName();
    QString lowerUser = user.toLower();
    QString computer = QHostInfo::localHostName();
    QString version = versionString();

    PlaceholderValues()
    {
        static QMutex accountMutex;
        QMutexLocker lock(&accountMutex);
        account = logonAccountName();
    }
};

const PlaceholderValues &placeholderValues()
{
    static const PlaceholderValues values;
    return values;
}

// %1 address, %2 server number, %3 frontEndId, %4 frontEndId2.
const char *const snippetTrl = "TRLSERVER=%1:%2; export TRLSERVER; TRLGUI=1; export TRLGUI; "
                               "_TRLFEID=%3; export _TRLFEID; _TRLFEID2=%4; export _TRLFEID2";
const char *const snippetKsh =
    "TRLSERVER=\"%1:%2\"; export TRLSERVER; TRLGUI=1; export TRLGUI; _TRLFEID=\"%3\"; export "
    "_TRLFEID; _TRLFEID2=\"%4\"; export _TRLFEID2";
const char *const snippetCsh =
    "setenv TRLSERVER \"%1:%2\"; setenv TRLGUI 1; setenv _TRLFEID \"%3\"; setenv _TRLFEID2 \"%4\"";
const char *const snippetNt = "set \"TRLSERVER=%1:%2\" && set \"TRLGUI=1\" && set \"_TRLFEID=%3\" "
                              "&& set \"_TRLFEID2=%4\"";
const char *const snippetNt2 =
    "set TRLSERVER=%1:%2 && set TRLGUI=1 && set _TRLFEID=%3 && set _TRLFEID2=%4";

} // namespace

QString Monitor::expandPlaceholders(const QString &text, int port, const QString &user,
                                    const QString &host, bool realPortMarkers)
{
    QMutexLocker lock(&m_PlaceholderMutex);
    const PlaceholderValues &values = placeholderValues();
    if (port < 1)
        port = m_Port;
    const QString serverNumber =
        realPortMarkers ? QStringLiteral("[_TRL_MOX_REAL_PORT_]") : QString::number(port - 6400);
    const QString portText =
        realPortMarkers ? QStringLiteral("[_MOX_REAL_PORT_]") : QString::number(port);
    const QString address = host.isEmpty() ? values.loopback : host;
    const auto fill = [&](const char *snippet) {
        return QString::fromLatin1(snippet).arg(address, serverNumber, values.feid, values.feid2);
    };
    const QString userValue =
        !user.isEmpty() && !user.contains(QLatin1String("@USER")) ? user : values.user;
    const QString computer =
        values.computer.isEmpty() ? QStringLiteral("localhost") : values.computer;

    // Longer placeholders before the shorter ones they begin with.
    const std::pair<const char *, QString> replacements[] = {
        {"@TRLNT2", fill(snippetNt2)},
        {"@TRLNT", fill(snippetNt)},
        {"@TRLCSH", fill(snippetCsh)},
        {"@TRLKSH", fill(snippetKsh)},
        {"@SRVNUM", serverNumber},
        {"@TRL", fill(snippetTrl)},
        {"@PORT", portText},
        {"@LEGACYUSR", values.account},
        {"@LUSR", values.lowerUser},
        {"@USR", values.user},
        {"@USER", userValue},
        {"@IP", address},
        {"@COMPUTER", computer},
        {"@E_SRV", QStringLiteral("export TRLSERVER")},
        {"@4GLSRVVER", values.version},
        {"@FEID2", values.feid2},
        {"@FEID", values.feid},
    };
    QString result = text;
    for (const auto &[placeholder, value] : replacements)
        result.replace(QLatin1String(placeholder), value);
    return expandEnvironmentVariables(result);
}

QString Monitor::expandEnvironmentVariables(const QString &text)
{
    QList<std::pair<QString, QString>> table;
    const auto known = [&table](const QString &pattern) {
        for (const auto &entry : table) {
            if (entry.first == pattern)
                return true;
        }
        return false;
    };

    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("$("), position);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char(')'), open + 2);
        if (close < 0)
            break;
        // Always past this reference's first closing parenthesis at least.
        qsizetype next = close + 1;
        const QString pattern = text.mid(open, close - open + 1);
        if (!known(pattern)) {
            const QString value = environmentValue(text.mid(open + 2, close - open - 2));
            if (!value.isEmpty()) {
                table.append({pattern, value});
            } else {
                // A name holding parentheses, such as ProgramFiles(x86).
                const qsizetype following = text.indexOf(QLatin1String("$("), open + 2);
                const qsizetype longClose = following < 0
                                                ? text.lastIndexOf(QLatin1Char(')'))
                                                : text.lastIndexOf(QLatin1Char(')'), following);
                if (longClose > close) {
                    const QString longPattern = text.mid(open, longClose - open + 1);
                    const QString longValue =
                        environmentValue(text.mid(open + 2, longClose - open - 2));
                    if (!known(longPattern) && !longValue.isEmpty())
                        table.append({longPattern, longValue});
                    next = longClose + 1;
                }
            }
        }
        position = next;
    }

    position = 0;
    while (position < text.size()) {
        const qsizetype first = text.indexOf(QLatin1Char('%'), position);
        if (first < 0)
            break;
        const qsizetype second = text.indexOf(QLatin1Char('%'), first + 1);
        if (second < 0)
            break;
        const QString pattern = text.mid(first, second - first + 1);
        if (!known(pattern)) {
            const QString value = environmentValue(text.mid(first + 1, second - first - 1));
            if (!value.isEmpty())
                table.append({pattern, value});
        }
        position = second + 1;
    }

    QString result = text;
    for (const auto &[pattern, value] : table)
        result.replace(pattern, value);
    return result;
}
