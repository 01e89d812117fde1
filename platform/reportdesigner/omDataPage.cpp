/*
 * Edits the data views of a report template: names, descriptions, SQL, criteria and the main
 * pipeline, with the data dictionary as a source of simple select statements. A row of the view
 * list is the index into the template's dataViews, and currentView turns it into a pointer when
 * one is needed. Changes go into the template at once and are then announced by edited. Changes
 * made elsewhere arrive through fillViews, which rebuilds the list and has showView fill the
 * editors. While m_filling is set, the handlers of the view list and the SQL editor ignore what
 * the code itself puts there.
 */
#include "platform/reportdesigner/omDataPage.h"

#include "platform/reportdesigner/omCriteriaEditor.h"
#include "platform/reportdesigner/omDataDictionary.h"
#include "platform/reportdesigner/omDesignDocument.h"
#include "platform/reportdesigner/omDesignFields.h"
#include "platform/ui/omMessages.h"
#include "platform/ui/omNamed.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

namespace omreport {

using omui::named;

namespace {

// A catalogue name as the SQL writes it: bracketed unless it is one word.
QString sqlName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A closing bracket inside the name is doubled so that it does not end the name early: Unit
    // Price becomes [Unit Price], and a]b becomes [a]]b].
    return word.match(name).hasMatch() ? name : u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

// No is the default button, and an answer other than Yes counts as a refusal.
bool ask(QWidget *parent, const QString &text)
{
    return omui::showMessage(parent->window()->windowTitle(), text, omui::Icon::Question,
                             {omui::Button::Yes, omui::Button::No}, omui::Button::No) == omui::Button::Yes;
}

}  // namespace

// The dictionary may be null, which leaves its box disabled. The signals are connected once all
// the widgets exist, and fillViews comes last because it sets off those handlers and fills the
// widgets they use.
DataPage::DataPage(DesignDocument &document, DesignFields &fields, DataDictionary *dictionary, QWidget *parent)
    : QWidget(parent), m_document(document), m_fields(fields), m_dictionary(dictionary)
{
    setObjectName(QStringLiteral("dataPage"));
    auto *layout = new QHBoxLayout(this);
    auto *splitter = new QSplitter(this);
    layout->addWidget(splitter);

    // Views
    auto *views = new QGroupBox(QStringLiteral("Data Views"), splitter);
    auto *viewsLayout = new QVBoxLayout(views);
    lstDataViews = named(new QListWidget(views), "lstDataViews");
    btnAddView = named(new QPushButton(QStringLiteral("New View"), views), "btnAddView");
    btnDeleteView = named(new QPushButton(QStringLiteral("Delete View"), views), "btnDeleteView");
    cbMainPipeline = named(new QComboBox(views), "cbMainPipeline");
    viewsLayout->addWidget(lstDataViews, 1);
    viewsLayout->addWidget(btnAddView);
    viewsLayout->addWidget(btnDeleteView);
    viewsLayout->addWidget(new QLabel(QStringLiteral("Main pipeline (the detail band's rows)"), views));
    viewsLayout->addWidget(cbMainPipeline);

    // The chosen view
    auto *view = new QWidget(splitter);
    auto *viewLayout = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    editViewName = named(new QLineEdit(view), "editViewName");
    editDescription = named(new QLineEdit(view), "editDescription");
    form->addRow(QStringLiteral("Name"), editViewName);
    form->addRow(QStringLiteral("Description"), editDescription);
    viewLayout->addLayout(form);
    editSql = named(new QPlainTextEdit(view), "editSql");
    editSql->setFont(QFont(QStringLiteral("Courier New")));
    viewLayout->addWidget(new QLabel(QStringLiteral("SQL"), view));
    viewLayout->addWidget(editSql, 2);
    auto *sqlButtons = new QHBoxLayout;
    btnCheckSql = named(new QPushButton(QStringLiteral("Check SQL"), view), "btnCheckSql");
    sqlButtons->addWidget(btnCheckSql);
    sqlButtons->addStretch();
    viewLayout->addLayout(sqlButtons);
    lstViewFields = named(new QListWidget(view), "lstViewFields");
    lstViewFields->setFlow(QListView::LeftToRight);
    lstViewFields->setWrapping(true);
    lstViewFields->setMaximumHeight(70);
    viewLayout->addWidget(lstViewFields);
    viewLayout->addWidget(new QLabel(QStringLiteral("Criteria"), view));
    gridCriteria = new CriteriaEditor(view);
    viewLayout->addWidget(gridCriteria, 2);
    auto *criteriaButtons = new QHBoxLayout;
    btnAddCriterion = named(new QPushButton(QStringLiteral("Add"), view), "btnAddCriterion");
    btnDeleteCriterion = named(new QPushButton(QStringLiteral("Remove"), view), "btnDeleteCriterion");
    btnCriterionUp = named(new QPushButton(QStringLiteral("Up"), view), "btnCriterionUp");
    btnCriterionDown = named(new QPushButton(QStringLiteral("Down"), view), "btnCriterionDown");
    for (QPushButton *b : {btnAddCriterion, btnDeleteCriterion, btnCriterionUp, btnCriterionDown})
        criteriaButtons->addWidget(b);
    criteriaButtons->addStretch();
    viewLayout->addLayout(criteriaButtons);

    // The data dictionary
    auto *dictionaryBox = new QGroupBox(QStringLiteral("Data Dictionary"), splitter);
    auto *dictionaryLayout = new QVBoxLayout(dictionaryBox);
    lstTables = named(new QListWidget(dictionaryBox), "lstTables");
    lstTableFields = named(new QListWidget(dictionaryBox), "lstTableFields");
    btnUseFields = named(new QPushButton(QStringLiteral("Use Checked Fields"), dictionaryBox), "btnUseFields");
    lblJoins = named(new QLabel(dictionaryBox), "lblJoins");
    lblJoins->setWordWrap(true);
    dictionaryLayout->addWidget(new QLabel(QStringLiteral("Tables"), dictionaryBox));
    dictionaryLayout->addWidget(lstTables, 1);
    dictionaryLayout->addWidget(new QLabel(QStringLiteral("Fields"), dictionaryBox));
    dictionaryLayout->addWidget(lstTableFields, 1);
    dictionaryLayout->addWidget(lblJoins);
    dictionaryLayout->addWidget(btnUseFields);
    splitter->setSizes({160, 520, 220});

    m_dictionaryBox = dictionaryBox;

    connect(btnAddView, &QPushButton::clicked, this, &DataPage::addView);
    connect(btnDeleteView, &QPushButton::clicked, this, &DataPage::deleteView);
    connect(btnCheckSql, &QPushButton::clicked, this, &DataPage::checkSql);
    connect(btnUseFields, &QPushButton::clicked, this, &DataPage::useDictionaryFields);
    connect(btnAddCriterion, &QPushButton::clicked, gridCriteria, &CriteriaEditor::addCriterion);
    connect(btnDeleteCriterion, &QPushButton::clicked, gridCriteria, &CriteriaEditor::removeCurrent);
    connect(btnCriterionUp, &QPushButton::clicked, gridCriteria, [this] { gridCriteria->moveCurrent(-1); });
    connect(btnCriterionDown, &QPushButton::clicked, gridCriteria, [this] { gridCriteria->moveCurrent(1); });
    // fillViews empties and refills the list, which fires this several times; it holds the handler
    // back and calls showView once itself.
    connect(lstDataViews, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            showView();
    });
    connect(lstTables, &QListWidget::currentRowChanged, this, &DataPage::tableChosen);
    // A name is taken when it is finished, not at each key, because renaming changes every object
    // that prints from the view and a half-typed name could clash with another view's.
    connect(editViewName, &QLineEdit::editingFinished, this, &DataPage::renameView);
    // textEdited does not fire for setText, so showView can fill this box without a check of
    // m_filling.
    connect(editDescription, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (DataView *v = currentView()) {
            v->description = text;
            edited();
        }
    });
    // textChanged fires for text set by code as well, which useDictionaryFields relies on to store
    // its SQL. Comparing with the stored SQL keeps a signal without a new text from counting as an
    // edit. The shown fields belonged to the old SQL, so they go until the SQL is checked again.
    connect(editSql, &QPlainTextEdit::textChanged, this, [this] {
        DataView *v = currentView();
        if (m_filling || !v || v->sql == editSql->toPlainText())
            return;
        v->sql = editSql->toPlainText();
        lstViewFields->clear();
        edited();
    });
    // activated comes only from the user, so filling the box does not change the template.
    connect(cbMainPipeline, &QComboBox::activated, this, [this] {
        m_document.definition().mainPipeline = cbMainPipeline->currentText();
        edited();
    });
    // The views and their criteria are shown again whenever the template
    // changes other than through this page, so that each row of the
    // criteria grid stays the criterion of its view at the same place.
    connect(&document.report(), &Report::definitionChanged, this, &DataPage::fillViews);
    connect(&document.report(), &Report::definitionEdited, this, &DataPage::fillViews);
    fillViews();
}

// The dictionary is read each time the page is shown, not when it is built, so a page that is
// never opened does not ask for its tables.
void DataPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fillMainPipeline();
    fillTables();
}

// Remembers the chosen table by name, since its row may differ in the new list. Choosing it again
// runs tableChosen, which loads its fields afresh and unticked.
void DataPage::fillTables()
{
    const QString chosen = lstTables->currentItem() ? lstTables->currentItem()->text() : QString();
    lstTables->clear();
    lstTableFields->clear();
    const std::vector<DictionaryTable> tables = m_dictionary ? m_dictionary->tables() : std::vector<DictionaryTable>();
    for (const DictionaryTable &t : tables)
        lstTables->addItem(t.tableName);
    m_dictionaryBox->setEnabled(!tables.empty());
    const QList<QListWidgetItem *> again = lstTables->findItems(chosen, Qt::MatchExactly);
    if (!again.isEmpty())
        lstTables->setCurrentItem(again.first());
}

// The pointer leads into the vector, so it is good only until a view is added or removed. The
// check against the size covers moments when the list and the vector differ in length, as in
// addView before the refill.
DataView *DataPage::currentView() const
{
    const int row = lstDataViews->currentRow();
    std::vector<DataView> &views = m_document.definition().dataViews;
    return row >= 0 && row < int(views.size()) ? &views[size_t(row)] : nullptr;
}

// To be called after the template has been changed, not before.
void DataPage::edited()
{
    m_document.touch();
}

void DataPage::fillViews()
{
    m_filling = true;
    // The row is kept by position and limited to the new list. After deleting the last of three
    // views, row 2 becomes 1; with no views left the result is -1, and nothing is chosen.
    const int row = std::max(0, lstDataViews->currentRow());
    lstDataViews->clear();
    for (const DataView &v : m_document.definition().dataViews)
        lstDataViews->addItem(v.name);
    lstDataViews->setCurrentRow(std::min(row, lstDataViews->count() - 1));
    // Reset before showView, which sets and clears the flag itself.
    m_filling = false;
    showView();
    fillMainPipeline();
}

void DataPage::fillMainPipeline()
{
    const QSignalBlocker block(cbMainPipeline);
    cbMainPipeline->clear();
    for (const DataView &v : m_document.definition().dataViews)
        cbMainPipeline->addItem(v.name);
    // The name is matched without regard to case. If no view has it, the index is -1 and the box
    // shows no choice.
    cbMainPipeline->setCurrentIndex(
        cbMainPipeline->findText(m_document.definition().mainPipeline, Qt::MatchFixedString));
}

// With no view chosen, the editors are emptied and disabled, and the criteria grid is given a null
// view.
void DataPage::showView()
{
    m_filling = true;
    DataView *v = currentView();
    editViewName->setText(v ? v->name : QString());
    editDescription->setText(v ? v->description : QString());
    editSql->setPlainText(v ? v->sql : QString());
    for (QWidget *w :
         {static_cast<QWidget *>(editViewName), static_cast<QWidget *>(editDescription),
          static_cast<QWidget *>(editSql), static_cast<QWidget *>(btnCheckSql), static_cast<QWidget *>(btnDeleteView)})
        w->setEnabled(v != nullptr);
    lstViewFields->clear();
    m_filling = false;
    const QStringList fields = v ? m_fields.fields(m_document.definition(), v->name) : QStringList();
    lstViewFields->addItems(fields);
    // The grid keeps this pointer between calls, so this must run again whenever the list of views
    // may have moved in memory.
    gridCriteria->setView(v, fields, [this] { edited(); });
}

void DataPage::addView()
{
    ReportTemplate &t = m_document.definition();
    QString name;
    // Takes the first free number: with View1 and View3 present, the new view is View2.
    for (int n = 1; name.isEmpty(); ++n) {
        const QString candidate = QStringLiteral("View") + QString::number(n);
        if (!t.dataView(candidate))
            name = candidate;
    }
    DataView v;
    v.name = name;
    v.description = name;
    t.dataViews.push_back(v);
    // A template without a main pipeline gets the new view as one, so the first view needs no
    // further choice.
    if (t.mainPipeline.isEmpty())
        t.mainPipeline = name;
    // The criteria grid holds the view it edits: it is given its place in
    // the grown list before anything else runs.
    fillViews();
    // fillViews went back to the row chosen before; moving to the last row shows the new view
    // through the list's handler.
    lstDataViews->setCurrentRow(lstDataViews->count() - 1);
    edited();
}

void DataPage::deleteView()
{
    DataView *v = currentView();
    if (!v || !ask(this, QStringLiteral("Delete the data view \"%1\"?").arg(v->name)))
        return;
    ReportTemplate &t = m_document.definition();
    // Must come before the erase, after which v no longer points to this view. The main pipeline
    // is left empty, not passed on to another view.
    if (t.mainPipeline.compare(v->name, Qt::CaseInsensitive) == 0)
        t.mainPipeline.clear();
    t.dataViews.erase(t.dataViews.begin() + lstDataViews->currentRow());
    fillViews();
    edited();
}

// Runs whenever the name box is left or Return is pressed, so an unchanged name has to end
// quietly. Blanks around the name are dropped.
void DataPage::renameView()
{
    DataView *v = currentView();
    const QString name = editViewName->text().trimmed();
    if (!v || name == v->name)
        return;
    ReportTemplate &t = m_document.definition();
    const DataView *other = t.dataView(name);
    // Finding the view itself under the new name is no clash. On a real clash or an empty name the
    // old name is put back in the box.
    if (name.isEmpty() || (other && other != v)) {
        omui::showMessage(window()->windowTitle(),
                          QStringLiteral("A data view needs a name no other view of this report has."),
                          omui::Icon::Warning);
        editViewName->setText(v->name);
        return;
    }
    // Everything that printed from the view follows it to its new name.
    const QString old = v->name;
    // Pipeline names are compared without regard to case, so an object that names "orders" follows
    // the view "Orders" as well.
    t.forEachObject([&](ReportObject &o) {
        if (o.dataPipeline.compare(old, Qt::CaseInsensitive) == 0)
            o.dataPipeline = name;
    });
    if (t.mainPipeline.compare(old, Qt::CaseInsensitive) == 0)
        t.mainPipeline = name;
    v->name = name;
    edited();
    // The view list still shows the old name, and the main pipeline box may too; this refills
    // both.
    fillViews();
}

// Asks for the fields of the current view's SQL and offers them in the field list and the criteria
// grid. Returns false when no view is chosen or when an error was reported, which the user is
// shown.
bool DataPage::checkSql()
{
    DataView *v = currentView();
    if (!v)
        return false;
    const QStringList fields = m_fields.fields(m_document.definition(), v->name);
    lstViewFields->clear();
    lstViewFields->addItems(fields);
    gridCriteria->setView(v, fields, [this] { edited(); });
    // Speaks of the fields call above, so no other request to m_fields may come between the two.
    if (!m_fields.lastError().isEmpty()) {
        omui::showMessage(window()->windowTitle(), m_fields.lastError(), omui::Icon::Error);
        return false;
    }
    return true;
}

void DataPage::tableChosen()
{
    lstTableFields->clear();
    lblJoins->clear();
    const QListWidgetItem *table = lstTables->currentItem();
    if (!table || !m_dictionary)
        return;
    QStringList joins;
    for (const DictionaryJoin &j : m_dictionary->joins()) {
        // A join is listed from either of its tables. The other table is named first, followed by
        // the condition in its stored order. For a join of Orders.CustomerId to Customers.Id,
        // choosing Customers gives "Orders (Orders.CustomerId = Customers.Id)"; a join without
        // operators is shown with "=".
        const bool first = j.tableName1.compare(table->text(), Qt::CaseInsensitive) == 0;
        if (first || j.tableName2.compare(table->text(), Qt::CaseInsensitive) == 0)
            joins << (first ? j.tableName2 : j.tableName1) + QStringLiteral(" (") + j.tableName1 + u'.' +
                         j.fieldNames1 + u' ' + (j.operators.isEmpty() ? QStringLiteral("=") : j.operators) + u' ' +
                         j.tableName2 + u'.' + j.fieldNames2 + u')';
    }
    if (!joins.isEmpty())
        lblJoins->setText(QStringLiteral("Joins to: ") + joins.join(QStringLiteral(", ")));
    for (const DictionaryField &f : m_dictionary->fields(table->text())) {
        if (!f.selectable)
            continue;
        // Giving the list as parent also appends the item, so no addItem is needed.
        auto *item = new QListWidgetItem(f.fieldName, lstTableFields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(f.sqlDataType + QStringLiteral(" (") + f.dataType + u')');
    }
}

// Writes a select over one table from the ticked fields. Ticking Id and Unit Price in Products
// gives "select Id, [Unit Price]" and, on the next line, "from Products".
void DataPage::useDictionaryFields()
{
    DataView *v = currentView();
    const QListWidgetItem *table = lstTables->currentItem();
    if (!v || !table)
        return;
    QStringList chosen;
    for (int i = 0; i < lstTableFields->count(); ++i)
        if (lstTableFields->item(i)->checkState() == Qt::Checked)
            chosen << sqlName(lstTableFields->item(i)->text());
    // With nothing ticked, all columns are taken.
    if (chosen.isEmpty())
        chosen << QStringLiteral("*");
    const QString sql = QStringLiteral("select ") + chosen.join(QStringLiteral(", ")) + QStringLiteral("\nfrom ") +
                        sqlName(table->text());
    // The question comes only when SQL that is not blank would be replaced by a different text.
    if (!v->sql.trimmed().isEmpty() && v->sql != sql &&
        !ask(this, QStringLiteral("Replace the SQL of the data view \"%1\"?").arg(v->name)))
        return;
    editSql->setPlainText(sql);  // reaches the view through the editor
    // Comes after the new text is stored, since the check works on the view's SQL; it also refills
    // the field list that the text change has emptied.
    checkSql();
}

}  // namespace omreport
