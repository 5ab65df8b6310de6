// The about box: the client's version, the report viewer's version, the
// command-line usage, and the support information copied to the clipboard.
#pragma once

#include "exe-monitor/aboutboxform.h"

#include <QDialog>

class AboutBox : public QDialog, public Ui::AboutBox
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // Versions, command line, system and, in admin and debug mode, the
    // configuration files, as the support button copies them.
    QString supportText() const;
    // The command line with the password option's value masked.
    static QStringList maskedArguments(const QStringList &arguments);
    // A version text as the boxes show it: line breaks kept and the blanks
    // that begin a line kept wide. The text itself is no markup.
    static QString versionHtml(const QString &text);
    // One item a line, each ending with a line break.
    static QString clientVersionText();

public slots:
    void on_m_OKPushButton_clicked();
    void on_m_SupportPushButton_clicked();
    void setPLVVersion(const QString &version);
};
