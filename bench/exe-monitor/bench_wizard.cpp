// The shortcut wizard opened on a direct shortcut of 200 terminal strings
// (its stages, marks, editors and table filled from the shortcut) beside the
// floor: its bare form on a dialog with the same 200 rows in a plain model.
#include "../benchmain.h"
#include "config/directshortcut.h"
#include "config/settingsmanager.h"
#include "exe-monitor/shortcutwizard.h"
#include "exe-monitor/shortcutwizardform.h"

#include <QApplication>
#include <QDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int StringCount = 200;

TerminalStringList strings()
{
    TerminalStringList list;
    for (int i = 0; i < StringCount; ++i) {
        TerminalString entry;
        entry.expectedString = QStringLiteral("prompt %1:").arg(i);
        entry.action = i % 13;
        entry.command = QStringLiteral("command %1").arg(i);
        entry.stringToReturn = QStringLiteral("answer %1").arg(i);
        list.append(entry);
    }
    return list;
}

void BM_WizardOnDirectShortcut(benchmark::State &state)
{
    DirectShortcut shortcut;
    shortcut.setName(QStringLiteral("Bench"));
    shortcut.setHostName(QStringLiteral("host"));
    shortcut.setTerminalStrings(strings());
    for (auto _ : state) {
        auto *wizard = new ShortcutWizard(&shortcut);
        wizard->show();
        QApplication::processEvents();
        if (wizard->terminalStringsModel().rowCount() != StringCount) {
            state.SkipWithError("not every string was loaded");
            break;
        }
        delete wizard;
    }
}
BENCHMARK(BM_WizardOnDirectShortcut)->Unit(benchmark::kMillisecond);

void BM_BareFormWithPlainModel(benchmark::State &state)
{
    const TerminalStringList list = strings();
    for (auto _ : state) {
        auto *dialog = new QDialog;
        Ui_ShortcutWizard form;
        form.setupUi(dialog);
        QStandardItemModel model(StringCount, 2);
        for (int i = 0; i < StringCount; ++i) {
            model.setItem(i, 0, new QStandardItem(list.at(i).expectedString));
            model.setItem(i, 1, new QStandardItem(TerminalString::actionText(list.at(i).action)));
        }
        form.m_TerminalStringsTableView->setModel(&model);
        dialog->show();
        QApplication::processEvents();
        delete dialog;
    }
}
BENCHMARK(BM_BareFormWithPlainModel)->Unit(benchmark::kMillisecond);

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
