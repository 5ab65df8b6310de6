// Window nodes of one application on real widgets: a View on a connection
// with its own timers, its UserInterface and windows whose presentation
// styles the test gives, built as the render pass builds them.
#pragma once

#include "config/settingsmanager.h"
#include "timedconnection.h"
#include "view/core/auivocabulary.h"
#include "view/core/nodefactory.h"
#include "view/core/view.h"
#include "view/nodes/nuserinterface.h"
#include "view/nodes/nwindow.h"
#include "view/widget/wmainwindow.h"

#include <QGuiApplication>
#include <QHash>
#include <QMetaType>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QString>

using Styles = QHash<int, QString>;

// A window whose presentation styles the test gives.
class StyledWindow : public NWindow
{
public:
    StyledWindow(View *view, const NodePointer &parent, int id, const Styles &styles)
        : NWindow(view, parent, id)
        , styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = styles.value(attribute);
    }
    Styles styles;
};

// A root whose presentation styles the test gives.
class StyledRoot : public NUserInterface
{
public:
    StyledRoot(View *view, const Styles &styles)
        : NUserInterface(view, nullptr, 0)
        , styles(styles)
    {}
    void styleAttribute(QString &value, int attribute, int *) override
    {
        value = styles.value(attribute);
    }
    Styles styles;
};

// One application: a View on a connection with its own timers and a
// UserInterface named "orders".
struct App
{
    explicit App(const QString &name = QStringLiteral("orders"), const Styles &rootStyles = {})
    {
        view = new View(&connection);
        ui = NodePointer(new StyledRoot(view, rootStyles));
        ui->setAttribute(aui::attr::name, name);
        ui->setAttribute(aui::attr::runtimeStatus, QStringLiteral("interactive"));
        ui->creationDone();
        view->setUserInterface(ui);
    }
    ~App()
    {
        ui = nullptr;
        delete view.data();
    }
    NUserInterface *root() const { return static_cast<NUserInterface *>(ui.get()); }

    // A window named name, built as the render pass builds it, unless the
    // test adds children first.
    NWindow *window(int id, const QString &name, const Styles &styles = {}, bool build = true)
    {
        auto *node = new StyledWindow(view, ui, id, styles);
        node->setAttribute(aui::attr::name, name);
        if (build)
            finish(node);
        return node;
    }
    void finish(NWindow *node)
    {
        node->creationDone();
        node->updateHidden(false, true);
        node->buildView();
    }
    // The runtime makes a window current: the root's attribute changes and
    // its update ends, as the parser runs them on a built tree.
    void makeCurrent(int id)
    {
        const QString value = QString::number(id);
        ui->attributeChanged(aui::attr::currentWindow, value);
        ui->storeAttribute(aui::attr::currentWindow, value);
        ui->afterUpdateDone();
    }
    NodePointer child(const NodePointer &parent, int id, const char16_t *tag)
    {
        NodePointer node(createNode(view, parent, id, QStringView(tag)));
        node->creationDone();
        return node;
    }
    static WMainWindow *mainOf(const NWindow *window)
    {
        return qobject_cast<WMainWindow *>(window->widget());
    }

    TimedConnection connection;
    QPointer<View> view;
    NodePointer ui;
};

inline QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The store's own file, read again from disk.
inline QSettings storedFile()
{
    SettingsManager::instance().sync();
    return QSettings(SettingsManager::instance().fileName(), QSettings::IniFormat);
}

Q_DECLARE_METATYPE(Styles)
