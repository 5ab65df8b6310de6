#include "terminal/trlttyconfigwidget.h"

#include "terminal/settingsbox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QTreeWidgetItem>

TrlttyConfigWidget::TrlttyConfigWidget()
    : ConfigWidget(false)
{
    // What the shortcut itself provides: destination, sessions, the keys it
    // maps, logins, tunnels, the remote command and the SSH version.
    for (const char *path : {
             "Session/Specify the destination you want to connect to",
             "Session/Load, save or delete a stored session",
             "Terminal/Keyboard/Change the sequences sent by:/The Backspace key",
             "Terminal/Keyboard/Change the sequences sent by:/The Function keys and keypad",
             "Connection/Rlogin",
             "Connection/SSH/Auth",
             "Connection/SSH/Tunnels",
             "Connection/Data/Login details",
             "Connection/Terminal details",
             "Connection/Rlogin/Data to send to the server",
             "Connection/SSH/Data to send to the server",
             "Connection/SSH/Protocol options/Don't start a shell or command at all",
             "Connection/SSH/Protocol options/Preferred SSH protocol version:",
             // The two above that name nothing, by the names the pages use:
             // the shortcut sets the terminal type and the SSH version, and
             // "1 (INSECURE)" must not be offered against it.
             "Connection/Data/Terminal details",
             "Connection/SSH/Protocol options/SSH protocol version:",
         })
        addHiddenPath(QString::fromLatin1(path));
    setDerivedObjectName(this, QStringLiteral("Trltty"));
}

void TrlttyConfigWidget::setup(settings_store *configuration, QObject *owner, bool midSession,
                               int protocolInfo)
{
    ConfigWidget::setup(configuration, owner, midSession, protocolInfo);
    nameSettingsObjects(this);
}

void TrlttyConfigWidget::setDerivedObjectName(QObject *object, const QString &suffix)
{
    QObject *parent = object->parent();
    if (qobject_cast<QLayout *>(object)) {
        object->setObjectName((parent ? parent->objectName() : QString()) + suffix);
        return;
    }
    const QString className = QString::fromLatin1(object->metaObject()->className());
    object->setObjectName(parent ? parent->objectName() + className + suffix : className + suffix);
}

QString TrlttyConfigWidget::nameSuffix(QObject *child, int &layouts) const
{
    if (qobject_cast<QLayout *>(child)) {
        return QString::fromLatin1(child->metaObject()->className()) + QLatin1Char('_') +
               QString::number(layouts++);
    }
    if (child->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(child);
        if (QTreeWidgetItem *item = itemForPage(widget)) {
            QString path;
            for (; item; item = item->parent())
                path.prepend(item->text(0));
            return path;
        }
    }
    if (panel_control *ctrl = controlFor(child)) {
        auto *button = qobject_cast<QAbstractButton *>(child);
        if (ctrl->kind == CTRL_RADIO && button && button->group()) {
            const int id = button->group()->id(button);
            if (id >= 0 && id < ctrl->radio.nbuttons)
                return QString::fromLocal8Bit(ctrl->radio.buttons[id]);
        }
        return ctrl->label ? QString::fromLocal8Bit(ctrl->label) : QString();
    }
    if (auto *box = qobject_cast<QGroupBox *>(child))
        return box->title();
    if (auto *label = qobject_cast<QLabel *>(child))
        return label->text();
    return QString();
}

void TrlttyConfigWidget::nameSettingsObjects(QObject *object)
{
    int layouts = 0;
    // A copy: naming changes no children, but the walk must not depend on it.
    const QObjectList children = object->children();
    for (QObject *child : children) {
        if (child->objectName().isEmpty()) {
            QString suffix = nameSuffix(child, layouts);
            suffix.remove(QLatin1Char(' '));
            setDerivedObjectName(child, suffix);
        }
        nameSettingsObjects(child);
    }
}
