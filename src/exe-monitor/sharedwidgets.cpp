#include "exe-monitor/sharedwidgets.h"

#include "common/keywords.h"
#include "exe-monitor/monitor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>

QIcon appIcon()
{
    static const QIcon icon = [] {
        // Programs that name nothing else of the resources' unit link them here.
        if (!QFile::exists(QStringLiteral(":/MOX/ostrand_icon_16x.png")))
            registerBuiltInResources();
        QIcon made;
        for (int size : {16, 24, 32, 48, 64, 128, 512})
            made.addFile(QStringLiteral(":/MOX/ostrand_icon_%1x.png").arg(size), QSize(size, size),
                         QIcon::Normal, QIcon::Off);
        return made;
    }();
    return icon;
}

QIcon iconOrDefault(QObject *owner, const QString &path)
{
    if (!path.isEmpty()) {
        const QIcon icon(path);
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            return icon;
    }
    if (auto *monitor = qobject_cast<Monitor *>(owner))
        return monitor->icon();
    return appIcon();
}

namespace {

QCheckBox *&templateSlot(int index)
{
    static QCheckBox *templates[6] = {};
    return templates[index];
}

int templateIndex(Qt::CheckState state, bool hovered)
{
    const int base = state == Qt::Unchecked ? 0 : state == Qt::Checked ? 1 : 2;
    return base + (hovered ? 3 : 0);
}

} // namespace

QCheckBox *checkBoxTemplate(Qt::CheckState state, bool hovered)
{
    static const char *const names[] = {"_static_CHECKBOX_UNCHECKED", "_static_CHECKBOX_CHECKED",
                                        "_static_CHECKBOX_PARTIALLYCHECKED"};
    const int index = templateIndex(state, hovered);
    QCheckBox *&box = templateSlot(index);
    if (!box) {
        box = new QCheckBox;
        box->setObjectName(QLatin1String(names[index % 3]) +
                           (index >= 3 ? QLatin1String("_MOUSEOVER") : QLatin1String()));
    }
    return box;
}

void polishCheckBoxTemplates()
{
    const Qt::CheckState states[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    for (bool hovered : {false, true}) {
        for (Qt::CheckState state : states) {
            QCheckBox *box = checkBoxTemplate(state, hovered);
            box->setTristate(state == Qt::PartiallyChecked);
            box->setCheckState(state);
            if (hovered)
                box->setAttribute(Qt::WA_UnderMouse);
            box->grab();
        }
    }
}
