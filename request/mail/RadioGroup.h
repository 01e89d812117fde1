#pragma once
// A framed group of radio buttons laid out in columns, with the index of the
// chosen item (-1 when none is chosen).
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &caption, const QStringList &items, int columns, QWidget *parent = nullptr);

    int itemIndex() const;
    void setItemIndex(int index);  // an index outside the items chooses none
    int count() const;

private:
    QButtonGroup *m_buttons;
};
