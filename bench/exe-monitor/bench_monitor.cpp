// The connection-manager window's two costs. Loading 1,000 shortcuts of
// config.xml into the shortcut list (each name checked against the list so
// far) beside the floor: reading the same file's shortcut names with
// QXmlStreamReader. Building and showing the whole window beside the floor:
// building its form alone on a bare main window.
#include "../benchmain.h"
#include "config/configurationmanager.h"
#include "config/settingsmanager.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/mox.h"
#include "exe-monitor/moxform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

constexpr int ShortcutCount = 1000;

void writeConfiguration()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    ConfigurationManager::setAdminMode(true);
    QByteArray shortcuts;
    for (int i = 0; i < ShortcutCount; ++i)
        shortcuts += QStringLiteral("<Shortcut name=\"Application %1\" type=\"http\" "
                                    "url=\"http://127.0.0.1/app%1\"/>")
                         .arg(i)
                         .toUtf8();
    ConfigurationManager &configuration = ConfigurationManager::instance();
    QDir().mkpath(QFileInfo(configuration.fileName()).absolutePath());
    QFile file(configuration.fileName());
    file.open(QIODevice::WriteOnly);
    file.write("<kmv product=\"Ostrand Desktop Client\" version=\"x\" configVersion=\"2\">"
               "<Shortcuts>" +
               shortcuts + "</Shortcuts></kmv>");
    file.close();
    configuration.load(configuration.fileName());
}

void BM_LoadShortcutList(benchmark::State &state)
{
    writeConfiguration();
    ShortcutsModel &model = Monitor::instance().shortcuts();
    for (auto _ : state) {
        model.reload();
        if (model.rowCount() != ShortcutCount) {
            state.SkipWithError("not every shortcut was listed");
            break;
        }
    }
}
BENCHMARK(BM_LoadShortcutList)->Unit(benchmark::kMillisecond);

void BM_ReadShortcutNames(benchmark::State &state)
{
    writeConfiguration();
    const QString path = ConfigurationManager::instance().fileName();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(&file);
        QStringList names;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement &&
                reader.name() == QLatin1String("Shortcut"))
                names.append(reader.attributes().value(QLatin1String("name")).toString());
        }
        if (names.size() != ShortcutCount) {
            state.SkipWithError("not every name was read");
            break;
        }
        benchmark::DoNotOptimize(names);
    }
}
BENCHMARK(BM_ReadShortcutNames)->Unit(benchmark::kMillisecond);

void BM_BuildAndShowWindow(benchmark::State &state)
{
    writeConfiguration();
    Monitor::instance().shortcuts().reload();
    for (auto _ : state) {
        auto *window = new MOX;
        window->show();
        QApplication::processEvents();
        delete window;
    }
}
BENCHMARK(BM_BuildAndShowWindow)->Unit(benchmark::kMillisecond);

void BM_BuildFormAlone(benchmark::State &state)
{
    for (auto _ : state) {
        auto *window = new QMainWindow;
        Ui_MOX form;
        form.setupUi(window);
        delete window;
    }
}
BENCHMARK(BM_BuildFormAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("MoxBench"));
    app.setApplicationName(QStringLiteral("mox"));
    SettingsManager::instance().setSettingsDisabled(true);
    return runBenchmarks(argc, argv);
}
