/*
 * Shows the criteria of a data view as rows of live editors and writes each change straight into
 * the view. Row r stands for criteria[r], so adding, removing and moving must change the list and
 * the grid together. An editor does not store its row, which would go stale; its handler looks the
 * row up with rowOf and passes the edit to changed, which then runs the callback. The view is held
 * as a plain pointer, so whoever moves or frees it must call setView again.
 */
#include "platform/reportdesigner/omCriteriaEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>

namespace omreport {

namespace {

// In the order of CriteriaKind: addRow selects an entry by the kind's number and casts the chosen
// index back.
constexpr CriteriaKind kKinds[] = {CriteriaKind::Field, CriteriaKind::Or, CriteriaKind::Not, CriteriaKind::Begin,
                                   CriteriaKind::End};
// Holds only while NotBlank is the last operator and the numbering runs from 0 without gaps.
constexpr int kOperatorCount = int(CriteriaOperator::NotBlank) + 1;

}  // namespace

CriteriaEditor::CriteriaEditor(QWidget *parent) : QTableWidget(0, 6, parent)
{
    setObjectName(QStringLiteral("gridCriteria"));
    setHorizontalHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Field"), QStringLiteral("Operator"),
                               QStringLiteral("Value"), QStringLiteral("Auto Search"), QStringLiteral("Mandatory")});
    horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// The operator's number is the index, so the texts must keep the order of the enum.
QString CriteriaEditor::operatorText(CriteriaOperator op)
{
    static const char *const texts[kOperatorCount] = {"=",       "<>",          "<",        "<=",       ">",
                                                      ">=",      "Like",        "Not Like", "Between",  "Not Between",
                                                      "In List", "Not In List", "Blank",    "Not Blank"};
    return QLatin1String(texts[int(op)]);
}

void CriteriaEditor::setView(DataView *view, const QStringList &fields, std::function<void()> edited)
{
    m_view = view;
    m_fields = fields;
    m_edited = std::move(edited);
    fill();
}

// Dropping the rows also drops their editors, so the grid is rebuilt from the view alone. The
// callback does not run, since filling is no edit.
void CriteriaEditor::fill()
{
    setRowCount(0);
    setEnabled(m_view != nullptr);
    if (!m_view)
        return;
    for (int r = 0; r < int(m_view->criteria.size()); ++r)
        addRow(r, m_view->criteria[size_t(r)]);
}

// Gives -1 for an editor no longer in the grid, which changed then ignores.
int CriteriaEditor::rowOf(const QWidget *editor) const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (cellWidget(r, c) == editor)
                return r;
    return -1;
}

void CriteriaEditor::changed(const std::function<void(Criterion &)> &edit, int row)
{
    if (!m_view || row < 0 || row >= int(m_view->criteria.size()))
        return;
    edit(m_view->criteria[size_t(row)]);
    if (m_edited)
        m_edited();
}

// Each editor gets its value before its signal is connected; otherwise filling the grid would
// count as editing the view.
void CriteriaEditor::addRow(int row, const Criterion &c)
{
    insertRow(row);
    const bool field = c.kind == CriteriaKind::Field;

    auto *kind = new QComboBox;
    for (CriteriaKind k : kKinds)
        kind->addItem(nameOf(k));
    kind->setCurrentIndex(int(c.kind));
    // Only a field condition uses the other columns. They are disabled for the other kinds, but
    // the criterion keeps their values, so going back to Field finds them again.
    connect(kind, &QComboBox::currentIndexChanged, this, [this, kind](int i) {
        const int r = rowOf(kind);
        changed([i](Criterion &cr) { cr.kind = CriteriaKind(i); }, r);
        for (int col = FieldColumn; col <= MandatoryColumn; ++col)
            if (QWidget *w = cellWidget(r, col))
                w->setEnabled(i == int(CriteriaKind::Field));
    });
    setCellWidget(row, KindColumn, kind);

    auto *fieldBox = new QComboBox;
    fieldBox->setEditable(true);
    fieldBox->addItems(m_fields);
    fieldBox->setCurrentText(c.field);
    connect(fieldBox, &QComboBox::currentTextChanged, this, [this, fieldBox](const QString &text) {
        changed([&text](Criterion &cr) { cr.field = text; }, rowOf(fieldBox));
    });
    setCellWidget(row, FieldColumn, fieldBox);

    auto *op = new QComboBox;
    for (int i = 0; i < kOperatorCount; ++i)
        op->addItem(operatorText(CriteriaOperator(i)));
    op->setCurrentIndex(int(c.op));
    connect(op, &QComboBox::currentIndexChanged, this,
            [this, op](int i) { changed([i](Criterion &cr) { cr.op = CriteriaOperator(i); }, rowOf(op)); });
    setCellWidget(row, OperatorColumn, op);

    auto *value = new QLineEdit(c.value);
    connect(value, &QLineEdit::textChanged, this,
            [this, value](const QString &text) { changed([&text](Criterion &cr) { cr.value = text; }, rowOf(value)); });
    setCellWidget(row, ValueColumn, value);

    auto *autoSearch = new QCheckBox;
    autoSearch->setChecked(c.autoSearch);
    connect(autoSearch, &QCheckBox::toggled, this,
            [this, autoSearch](bool on) { changed([on](Criterion &cr) { cr.autoSearch = on; }, rowOf(autoSearch)); });
    setCellWidget(row, AutoSearchColumn, autoSearch);

    auto *mandatory = new QCheckBox;
    mandatory->setChecked(c.mandatory);
    connect(mandatory, &QCheckBox::toggled, this,
            [this, mandatory](bool on) { changed([on](Criterion &cr) { cr.mandatory = on; }, rowOf(mandatory)); });
    setCellWidget(row, MandatoryColumn, mandatory);

    // Must come after the last setCellWidget, as the cells are used here without a null check.
    for (int col = FieldColumn; col <= MandatoryColumn; ++col)
        cellWidget(row, col)->setEnabled(field);
}

void CriteriaEditor::addCriterion()
{
    if (!m_view)
        return;
    Criterion c;
    // Empty when there are no fields to offer.
    c.field = m_fields.value(0);
    // The new criterion goes below the current row, or to the end when no row is current: with row
    // 1 current it becomes row 2.
    const int row = currentRow() >= 0 ? currentRow() + 1 : int(m_view->criteria.size());
    m_view->criteria.insert(m_view->criteria.begin() + row, c);
    addRow(row, c);
    setCurrentCell(row, FieldColumn);
    if (m_edited)
        m_edited();
}

void CriteriaEditor::removeCurrent()
{
    const int row = currentRow();
    if (!m_view || row < 0 || row >= int(m_view->criteria.size()))
        return;
    m_view->criteria.erase(m_view->criteria.begin() + row);
    removeRow(row);
    if (m_edited)
        m_edited();
}

// Swaps two criteria, so a step larger than 1 would exchange them and not shift those between. A
// move past either end does nothing.
void CriteriaEditor::moveCurrent(int by)
{
    const int row = currentRow();
    const int to = row + by;
    if (!m_view || row < 0 || to < 0 || to >= int(m_view->criteria.size()))
        return;
    std::swap(m_view->criteria[size_t(row)], m_view->criteria[size_t(to)]);
    // The editors still show the old order, so the grid is rebuilt. That loses the current cell;
    // setting it to the new place lets repeated moves carry the same criterion along.
    fill();

    setCurrentCell(to, KindColumn);
    if (m_edited)
        m_edited();
}

}  // namespace omreport
