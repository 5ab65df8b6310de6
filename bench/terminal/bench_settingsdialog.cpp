// The terminal settings built in full, as the wizard's terminal page first
// shows them (31 pages, some 300 controls, every stored value shown), beside
// the least work of the same size: as many plain labels, line edits, check
// boxes and radio buttons created into the pages of a stacked widget.
#include "../benchmain.h"

#include "terminal/configwidget.h"
#include "terminal/sessionsettings.h"
#include "terminal/settingsstore.h"
#include "terminal/trlttyconfigwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <array>

namespace {

settings_store *loadedStore()
{
    static settings_store *store = [] {
        settings_store *s = store_new();
        load_session_settings(nullptr, s);
        store_set_int(s, Protocol, 3);
        store_set_str(s, LineCodePage, "UTF-8");
        return s;
    }();
    return store;
}

// What a built widget holds, by the floor's four kinds: every input that is
// no button counts as a line edit, every other button as a check box.
struct WidgetCounts
{
    int pages = 0, labels = 0, edits = 0, checks = 0, radios = 0;
};

WidgetCounts countsOf(ConfigWidget *widget)
{
    WidgetCounts counts;
    counts.pages = widget->pageStack()->count();
    for (QWidget *child : widget->pageStack()->findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(child))
            ++counts.labels;
        else if (qobject_cast<QRadioButton *>(child))
            ++counts.radios;
        else if (qobject_cast<QAbstractButton *>(child))
            ++counts.checks;
        else if (qobject_cast<QComboBox *>(child) || qobject_cast<QListWidget *>(child) ||
                 (qobject_cast<QLineEdit *>(child) && !qobject_cast<QComboBox *>(child->parent())))
            ++counts.edits;
    }
    return counts;
}

const WidgetCounts &dialogCounts(bool wizard)
{
    static const std::array<WidgetCounts, 2> counts = [] {
        ConfigWidget dialog(false);
        dialog.setup(loadedStore(), nullptr, false, 0);
        TrlttyConfigWidget page;
        page.setup(loadedStore(), nullptr, false, 0);
        return std::array<WidgetCounts, 2>{countsOf(&dialog), countsOf(&page)};
    }();
    return counts[wizard ? 1 : 0];
}

void report(benchmark::State &state, const WidgetCounts &counts)
{
    state.counters["pages"] = counts.pages;
    state.counters["widgets"] = counts.labels + counts.edits + counts.checks + counts.radios;
}

void BM_SettingsDialog(benchmark::State &state)
{
    for (auto _ : state) {
        ConfigWidget dialog(false);
        dialog.setup(loadedStore(), nullptr, false, 0);
        benchmark::DoNotOptimize(dialog.pageStack()->count());
    }
    report(state, dialogCounts(false));
}
BENCHMARK(BM_SettingsDialog)->Unit(benchmark::kMillisecond);

void BM_WizardTerminalPage(benchmark::State &state)
{
    for (auto _ : state) {
        TrlttyConfigWidget page;
        page.setup(loadedStore(), nullptr, false, 0);
        benchmark::DoNotOptimize(page.pageStack()->count());
    }
    report(state, dialogCounts(true));
}
BENCHMARK(BM_WizardTerminalPage)->Unit(benchmark::kMillisecond);

void plainWidgets(benchmark::State &state, const WidgetCounts &counts)
{
    for (auto _ : state) {
        QStackedWidget stack;
        QList<QVBoxLayout *> pages;
        for (int p = 0; p < counts.pages; ++p) {
            auto *page = new QWidget;
            pages << new QVBoxLayout(page);
            stack.addWidget(page);
        }
        int next = 0;
        auto place = [&](QWidget *widget) {
            pages.at(next++ % pages.size())->addWidget(widget);
        };
        for (int i = 0; i < counts.labels; ++i)
            place(new QLabel(QStringLiteral("Label")));
        for (int i = 0; i < counts.edits; ++i)
            place(new QLineEdit(QStringLiteral("80")));
        for (int i = 0; i < counts.checks; ++i)
            place(new QCheckBox(QStringLiteral("Check")));
        for (int i = 0; i < counts.radios; ++i)
            place(new QRadioButton(QStringLiteral("Radio")));
        benchmark::DoNotOptimize(stack.count());
    }
    report(state, counts);
}

void BM_PlainWidgetsLikeTheDialog(benchmark::State &state)
{
    plainWidgets(state, dialogCounts(false));
}
BENCHMARK(BM_PlainWidgetsLikeTheDialog)->Unit(benchmark::kMillisecond);

void BM_PlainWidgetsLikeTheWizardPage(benchmark::State &state)
{
    plainWidgets(state, dialogCounts(true));
}
BENCHMARK(BM_PlainWidgetsLikeTheWizardPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The saved-sessions list reads the working folder: an empty one.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    return runBenchmarks(argc, argv);
}
