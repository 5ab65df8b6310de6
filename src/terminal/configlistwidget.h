// The list box of the terminal settings pages: a list widget that passes its
// model's row moves on as a signal of its own, so that the settings widget
// learns which list the user reordered.
#pragma once

#include <QListWidget>

class ConfigListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit ConfigListWidget(QWidget *parent = nullptr);

signals:
    void configRowsMoved(const QModelIndex &sourceParent, int sourceStart, int sourceEnd,
                         const QModelIndex &destinationParent, int destinationRow);

public slots:
    void rowsMoved(const QModelIndex &sourceParent, int sourceStart, int sourceEnd,
                   const QModelIndex &destinationParent, int destinationRow);
};
