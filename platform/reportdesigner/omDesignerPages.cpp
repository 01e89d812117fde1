/*
 * Creates the document and field list that the data and design pages share, and adds the three
 * pages to the window. The window owns both through one session object, so the pages can hold
 * plain references to them.
 */
#include "platform/reportdesigner/omDesignerPages.h"

#include "platform/reportdesigner/omDataPage.h"
#include "platform/reportdesigner/omDesignFields.h"
#include "platform/reportdesigner/omDesignPage.h"
#include "platform/reportdesigner/omReportDesigner.h"

#include <QLabel>
#include <QVBoxLayout>

namespace omreport {

namespace {

// The fields the pages offer, kept as long as the window.
class DesignSession : public QObject {
public:
    // The document is a member and also a child of this object. That works because members are
    // destroyed before the QObject base deletes its children, and the document takes itself off
    // the list as it goes.
    DesignSession(Report &report, QObject *parent) : QObject(parent), document(report, this), fields(report) {}
    DesignDocument document;
    DesignFields fields;
};

// Totals are objects of the design page (DB Calc); the page says so.
QWidget *calculationsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("calculationsPage"));
    auto *layout = new QVBoxLayout(page);
    auto *text = new QLabel(QStringLiteral("Reports here need no calculation code. Totals are DB Calc objects of the "
                                           "design page: each sums, counts, or finds the least, greatest or average "
                                           "value of a field, and starts again with a group when asked."),
                            page);
    text->setWordWrap(true);
    // Disabled only to show the text greyed, as a note.
    text->setEnabled(false);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

}  // namespace

DesignDocument *addDesignerPages(DesignerWindow &window, const DesignerServices &services)
{
    auto *session = new DesignSession(window.report(), &window);
    // Must come before the design page is made: its field picker reads the pipelines in its
    // constructor.
    for (const auto &[name, fields] : services.programPipelines)
        session->fields.addProgramPipeline(name, fields);
    window.addPage(DesignerPage::Data, new DataPage(session->document, session->fields, services.dictionary),
                   QStringLiteral("Data"));
    window.addPage(DesignerPage::Calculations, calculationsPage(), QStringLiteral("Calculations"));
    window.addPage(DesignerPage::Design, new DesignPage(session->document, session->fields), QStringLiteral("Design"));
    // Points into the session, so it lasts as long as the window and the caller must not delete
    // it.
    return &session->document;
}

}  // namespace omreport
