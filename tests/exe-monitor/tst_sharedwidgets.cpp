// The shared widget services: the application icon's sizes, the icon of a
// file or the default, styles made once per name, and the six hidden
// check-box templates.
#include "../common/isolatedhome.h"
#include "common/widgetutils.h"
#include "exe-monitor/monitor.h"
#include "exe-monitor/sharedwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QtTest>

class TestSharedWidgets : public QObject
{
    Q_OBJECT

private slots:
    void applicationIcon();
    void iconOfAFile();
    void stylesByName();
    void checkBoxTemplates();
};

void TestSharedWidgets::applicationIcon()
{
    const QIcon icon = appIcon();
    QCOMPARE(
        icon.availableSizes(),
        (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {512, 512}}));
    QCOMPARE(appIcon().cacheKey(), icon.cacheKey());
    QCOMPARE(Monitor::instance().icon().cacheKey(), icon.cacheKey());
}

void TestSharedWidgets::iconOfAFile()
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("i.png"));
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(png));
    Monitor &monitor = Monitor::instance();
    QVERIFY(iconOrDefault(&monitor, png).cacheKey() != monitor.icon().cacheKey());
    QCOMPARE(iconOrDefault(&monitor, QString()).cacheKey(), monitor.icon().cacheKey());
    QCOMPARE(iconOrDefault(&monitor, dir.filePath(QStringLiteral("missing.png"))).cacheKey(),
             monitor.icon().cacheKey());
}

void TestSharedWidgets::stylesByName()
{
    QStyle *fusion = styleByName(QStringLiteral("Fusion"));
    QVERIFY(fusion);
    QCOMPARE(fusion->objectName(), QStringLiteral("Fusion"));
    QCOMPARE(styleByName(QStringLiteral("Fusion")), fusion);
    QCOMPARE(styleByName(QStringLiteral("no such style")), nullptr);
    QCOMPARE(styleByName(QStringLiteral("no such style")), nullptr);
}

void TestSharedWidgets::checkBoxTemplates()
{
    polishCheckBoxTemplates();
    const QStringList names{"_static_CHECKBOX_UNCHECKED", "_static_CHECKBOX_CHECKED",
                            "_static_CHECKBOX_PARTIALLYCHECKED"};
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    QSet<QCheckBox *> all;
    for (bool hovered : {false, true}) {
        for (int i = 0; i < 3; ++i) {
            QCheckBox *box = checkBoxTemplate(states[i], hovered);
            QCOMPARE(box->objectName(),
                     names.at(i) + (hovered ? QStringLiteral("_MOUSEOVER") : QString()));
            QCOMPARE(box->checkState(), states[i]);
            QCOMPARE(box->testAttribute(Qt::WA_UnderMouse), hovered);
            QVERIFY(!box->parent());
            QVERIFY(!box->isVisible());
            QCOMPARE(checkBoxTemplate(states[i], hovered), box);
            all.insert(box);
        }
    }
    QCOMPARE(all.size(), 6);
}

MOX_ISOLATED_TEST_MAIN(TestSharedWidgets, QApplication)

#include "tst_sharedwidgets.moc"
