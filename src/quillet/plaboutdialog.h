#pragma once

// The viewer's about box: the product image beside the version and the
// maker's notices, laid out for this build's vendor or for a partner edition.

#include <QDialog>

#include <memory>

namespace Ui {
class PLUIAboutDialog;
class PLUIAboutDialogVertical;
} // namespace Ui

class QLabel;

class PLAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PLAboutDialog(QWidget *parent);
    ~PLAboutDialog() override;

    // Sets up the layout and texts, then runs the dialog modally.
    int exec() override;
    // Sets up the layout and texts without running the dialog.
    void prepare();

    static QString bodyText();
    static QString footerText();
    // The vertical layout is the partner edition's.
    bool isVertical() const { return m_vertical != nullptr; }
    QLabel *bodyLabel() const;
    QLabel *footerLabel() const;
    QLabel *imageLabel() const;

private:
    std::unique_ptr<Ui::PLUIAboutDialog> m_horizontal;
    std::unique_ptr<Ui::PLUIAboutDialogVertical> m_vertical;
};
