// What the grid benchmarks share: the floor that puts the same labels
// straight into one QGridLayout at the cells the runtime's orders give them,
// the host that drops the log, and the offscreen main with its own settings.
#pragma once

#include "../../tests/controller/sessionfixture.h"
#include "../benchmain.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

struct FloorLabel
{
    QString text;
    int row = 0;
    int column = 0;
    int width = 1;
};

// One round of the floor: `count` labels, the i-th as `label(i)` says, laid
// out at their size hint. Selectable labels lay their text out in a text
// document, as the client's do.
template<typename LabelAt>
void layOutLabelsDirectly(int count, LabelAt label, bool selectable = false)
{
    QWidget grid;
    auto *layout = new QGridLayout(&grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    for (int i = 0; i < count; ++i) {
        const FloorLabel cell = label(i);
        auto *widget = new QLabel(cell.text, &grid);
        if (selectable)
            widget->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(widget, cell.row, cell.column, 1, cell.width);
    }
    grid.resize(grid.sizeHint());
    layout->activate();
    benchmark::DoNotOptimize(layout->cellRect(0, 0));
}

// As in mox outside a console session: the accessibility record of each
// widget is dropped, not kept.
class QuietHost : public RecordingHost
{
public:
    void writeLog(const LogMessage &) override {}
};

// Form sizes are stored at the end of each round: they stay out of the
// user's settings.
inline int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
