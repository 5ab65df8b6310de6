#pragma once

// The go-to-page field of the viewer's "View" tool bar: a page number and
// " / " with the page count.

#include <QWidget>

class PLQuillet;
class QLabel;
class QLineEdit;

class PLGoToWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PLGoToWidget(PLQuillet *parent);

    void setCurrentPageNumber(int number);
    void setPageCount(int count);
    QLineEdit *pageField() const { return m_pageField; }
    QLabel *countLabel() const { return m_countLabel; }

signals:
    // The page index, counted from 0.
    void navigateToPage(int pageNumber);

private slots:
    void pageNumberEntered();

private:
    QLabel *m_countLabel;
    QLineEdit *m_pageField;
};
