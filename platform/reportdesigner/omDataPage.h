#pragma once
// The designer's data page: the template's data views, each with its name,
// description, SQL (its fields learnt by running it for no rows) and
// criteria; the data dictionary's tables and fields to build a view's SQL
// from; and the report's main pipeline.
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace omreport {

class CriteriaEditor;
class DataDictionary;
class DesignDocument;
class DesignFields;
struct DataView;

class DataPage : public QWidget {
    Q_OBJECT
public:
    // The dictionary may be nullptr: the page then offers no tables, as it
    // does while the dictionary has none.
    DataPage(DesignDocument &document, DesignFields &fields, DataDictionary *dictionary, QWidget *parent = nullptr);

    void addView();
    void deleteView();
    // Runs the view's SQL for no rows and lists its fields; a failure is shown.
    bool checkSql();
    // The checked fields of the dictionary table as the view's SQL.
    void useDictionaryFields();
    void renameView();

    QListWidget *lstDataViews;
    QPushButton *btnAddView;
    QPushButton *btnDeleteView;
    QLineEdit *editViewName;
    QLineEdit *editDescription;
    QComboBox *cbMainPipeline;
    QPlainTextEdit *editSql;
    QPushButton *btnCheckSql;
    QListWidget *lstViewFields;
    QListWidget *lstTables;
    QListWidget *lstTableFields;
    QLabel *lblJoins;  // the joins the dictionary knows for the chosen table
    QPushButton *btnUseFields;
    CriteriaEditor *gridCriteria;
    QPushButton *btnAddCriterion;
    QPushButton *btnDeleteCriterion;
    QPushButton *btnCriterionUp;
    QPushButton *btnCriterionDown;

protected:
    void showEvent(QShowEvent *event) override;

private:
    DataView *currentView() const;
    void fillViews();
    void showView();
    void fillMainPipeline();
    // The dictionary's tables, read again each time the page shows.
    void fillTables();
    void tableChosen();
    void edited();

    DesignDocument &m_document;
    DesignFields &m_fields;
    DataDictionary *m_dictionary;
    QWidget *m_dictionaryBox;
    bool m_filling = false;
};

}  // namespace omreport
