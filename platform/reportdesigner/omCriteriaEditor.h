#pragma once
// The criteria of a data view, one row each: kind (a field condition or an
// OR, NOT, Begin or End item), field, operator, value, and whether the value
// is asked for at each run (auto search) and must be given (mandatory).
// Every edit reaches the view at once.
#include "platform/report/model/omReportModel.h"

#include <QTableWidget>

#include <functional>

namespace omreport {

class CriteriaEditor : public QTableWidget {
    Q_OBJECT
public:
    enum Column { KindColumn, FieldColumn, OperatorColumn, ValueColumn, AutoSearchColumn, MandatoryColumn };

    explicit CriteriaEditor(QWidget *parent = nullptr);

    // The view to edit (nullptr: none) and the fields to offer. edited runs
    // after each change.
    void setView(DataView *view, const QStringList &fields, std::function<void()> edited);

    void addCriterion();
    void removeCurrent();
    void moveCurrent(int by);  // -1 up, +1 down

    static QString operatorText(CriteriaOperator op);

private:
    void fill();
    void addRow(int row, const Criterion &c);
    void changed(const std::function<void(Criterion &)> &edit, int row);
    int rowOf(const QWidget *editor) const;

    DataView *m_view = nullptr;
    QStringList m_fields;
    std::function<void()> m_edited;
};

}  // namespace omreport
