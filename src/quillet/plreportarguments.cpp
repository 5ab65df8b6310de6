#include "plreportarguments.h"

#include <QCoreApplication>
#include <QDir>

namespace {
struct OptionForm
{
    const char *shortForm;
    const char *longForm;
    int option; // -1 help, -2 version
    bool takesValue;
};

// Compared in this order.
const OptionForm optionForms[] = {
    {"-h", "--help", -1, false},
    {"-V", "--version", -2, false},
    {"-l", "--listen", PLReportArguments::Listen, true},
    {"-f", "--file", PLReportArguments::File, true},
    {"-L", "--language", PLReportArguments::Language, true},
    {"-i", "--imagesFromFile", PLReportArguments::ImagesFromFile, true},
    {"-c", "--commandInterpreter", PLReportArguments::CommandInterpreter, false},
    {"-C", "--commandInterpreterNG", PLReportArguments::CommandInterpreterNG, false},
    {"-r", "--allowRemoteConnections", PLReportArguments::AllowRemoteConnections, false},
    {"-s", "--silent", PLReportArguments::Silent, false},
    {"-w", "--webkit", PLReportArguments::Webkit, false},
};
} // namespace

PLReportArguments::PLReportArguments(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const OptionForm *form = nullptr;
        for (const OptionForm &candidate : optionForms)
            if (argument == QLatin1String(candidate.shortForm) ||
                argument == QLatin1String(candidate.longForm)) {
                form = &candidate;
                break;
            }
        if (!form) {
            m_status = argument.startsWith(QLatin1Char('-')) ? ShowUsage : UsageError;
            return;
        }
        if (form->option == -1) {
            m_status = ShowUsage;
            return;
        }
        if (form->option == -2) {
            m_status = ShowVersion;
            return;
        }
        if (form->takesValue) {
            if (i + 1 >= arguments.size()) {
                m_status = UsageError;
                return;
            }
            m_options.insert(form->option, arguments.at(++i));
        } else {
            m_options.insert(form->option, QStringLiteral("1"));
        }
    }
}

QString quilletUsageText(const QString &programPath)
{
    static const char *const lines[] = {
        QT_TRANSLATE_NOOP("QObject", "-V, --version                 Display version information"),
        QT_TRANSLATE_NOOP("QObject", "-h, --help                    Display this help information"),
        QT_TRANSLATE_NOOP("QObject", "-f, --file FILE               Open from SVG file"),
        QT_TRANSLATE_NOOP("QObject",
                          "-l, --listen PORT             Listen for reports on the specified port"),
        QT_TRANSLATE_NOOP("QObject", "-r, --allowRemoteConnections  In combination with -l or "
                                     "--listen: Accept remote connections"),
        QT_TRANSLATE_NOOP("QObject", "-s, --silent                  Silent mode"),
        QT_TRANSLATE_NOOP("QObject", "-w, --webkit                  Use Webkit to render document "
                                     "instead of standard engine"),
        QT_TRANSLATE_NOOP("QObject", "-i, --imagesFromFile          Open from SVG file and produce "
                                     "an image for each contained page"),
        QT_TRANSLATE_NOOP("QObject", "-c, --commandInterpreter      Start command interpreter"),
        QT_TRANSLATE_NOOP("QObject",
                          "-C, --commandInterpreterNG    Start command interpreter without GUI"),
        QT_TRANSLATE_NOOP("QObject", "-L, --language language       Select localization language"),
    };
    const QString name = programPath.split(QDir::separator()).last();
    QString text = QStringLiteral("Usage: ") + name + QStringLiteral(" [OPTIONS]\n");
    for (const char *line : lines)
        text += QCoreApplication::translate("QObject", line) + QLatin1Char('\n');
    return text;
}
