#pragma once
// A line box as wide as the widest of the texts it is meant to show, at the
// font it has now: a larger font size widens it rather than cutting the text.
#include <QLineEdit>
#include <QStringList>

class FittedLineEdit : public QLineEdit {
public:
    explicit FittedLineEdit(QStringList widest, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int fittedWidth() const;

    QStringList m_widest;
};
