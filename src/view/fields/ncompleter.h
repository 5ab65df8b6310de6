// View class of the "Completer" element: the suggestions the runtime
// computes while the user types into a field. Its Item children fill a
// string-list model; the field's line edit gets a Qt completer on it, and
// each new set of suggestions pops the list up or closes it.
#pragma once

#include "view/aui/auicompleter.h"

#include <QCompleter>
#include <QPointer>

class FWidget;
class QLineEdit;
class QStringListModel;

class NCompleter : public AuiCompleter
{
    Q_OBJECT

public:
    NCompleter(View *view, const NodePointer &parent, int id);
    ~NCompleter() override;

    // The Qt completer for the line edit, made on demand; an earlier one
    // stays with its own line edit.
    QCompleter *completerFor(QLineEdit *edit);
    void setCurrentController(FWidget *controller);
    // One rebuild at the next turn of the event loop absorbs a burst of
    // Item and size changes.
    void scheduleRebuild();
    QStringListModel *model() const { return m_model; }
    QCompleter *completer() const { return m_completer.data(); }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void removing() override;
    void attributeChanged(const char *name, const QString &value) override;
    bool isPopupVisible() const override;

public slots:
    void onCompleterActivated(const QString &text);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void rebuild();

    QPointer<QCompleter> m_completer;
    QStringListModel *m_model = nullptr;
    int m_updateTimer = 0;
    QPointer<FWidget> m_controller;
    QString m_lastActivated;
};
