// The connection-manager window. It is known to the Monitor for as long as
// it exists, and the first one open is the parent of the client's dialogs.
#pragma once

#include <QMainWindow>

class MOX : public QMainWindow
{
    Q_OBJECT

public:
    explicit MOX(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~MOX() override;

    // Reloads the option controls from the Monitor and the stores.
    void loadOptions();
};
