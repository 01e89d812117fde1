#pragma once
// Templates for the report tests: one that holds every kind of object, band,
// group, parameter, data view and criterion, with a given text in every
// text it has.
#include "platform/report/data/omPipeline.h"
#include "platform/report/model/omReportModel.h"
#include "platform/report/view/omPrintDialogs.h"
#include "platform/ui/omFileDialogs.h"

#include <QImage>
#include <QPrinter>
#include <QRectF>

#include <vector>

namespace omdata {
class Connection;
}

namespace omtest {

// Rows held in memory, for layouts without a database.
class RowsPipeline : public omreport::Pipeline {
public:
    RowsPipeline(const QStringList &fields, std::vector<QVariantList> rows) : m_fields(fields), m_rows(std::move(rows))
    {}
    int rowCount() const override { return int(m_rows.size()); }
    int fieldIndex(const QString &name) const override { return int(m_fields.indexOf(name)); }
    QVariant value(int row, int field) const override { return m_rows[size_t(row)].value(field); }
    QString fieldName(int field) const override { return m_fields.value(field); }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// Print dialogs that answer from fields: the pages chosen in the print
// dialog, and the PDF file chosen in the file dialog when no printer is
// installed.
class FakePrintDialogs : public omreport::PrintDialogs, public omui::FileDialogService {
public:
    FakePrintDialogs()
    {
        omreport::setPrintDialogs(this);
        omui::setFileDialogService(this);
    }
    ~FakePrintDialogs() override
    {
        omreport::setPrintDialogs(nullptr);
        omui::setFileDialogService(nullptr);
    }
    bool choosePrinter(QPrinter &printer, QWidget *) override
    {
        ++printerAsked;
        if (fromPage > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(fromPage, toPage);
        }
        return accept;
    }
    QString choose(QWidget *, const omui::FileDialogRequest &request) override
    {
        proposed = request.start;
        return pdfAnswer;
    }
    bool accept = true;
    int fromPage = 0, toPage = 0;
    int printerAsked = 0;
    QString pdfAnswer, proposed;
};

// The text of a PDF file as pdftotext gives it (with its layout), and the
// table of its fonts as pdffonts gives it.
QString pdfText(const QString &file);
QString pdfFonts(const QString &file);
// The first page of a PDF file in grey as pdftoppm renders it at the given
// resolution (a null image when it cannot).
QImage pdfFirstPage(const QString &file, int dotsPerInch);

// The words of a PDF file with their boxes (in points from the top-left
// corner of their page), as pdftotext -bbox reads them, in reading order.
struct PdfWord {
    int page = 0;  // 0-based
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString &file);

// A template over the pipeline whose detail band, of the given height, prints
// the field in a data text at its top-left corner.
omreport::ReportTemplate fieldTemplate(const QString &name, const QString &pipeline, const QString &field,
                                       int detailHeight);

// A report object of the given kind at (left, top) with size (width, height).
omreport::ReportObject object(omreport::ObjectKind kind, const QString &name, int left, int top, int width, int height);

// Every object kind once, each text member set to `text`.
omreport::ReportTemplate everyKindTemplate(const QString &text);

// Binary data holding every byte value.
QByteArray everyByte();

// Three requests for the output tests: numbers, dates and texts that need
// escaping in every file format ("Ann & <Bob>", "Zoë Müller Ωμέγα", a note
// with quotes, braces and a backslash).
void addSampleRequests(omdata::Connection &connection);

// A list of the Requests table on Letter paper: a title with a blue box,
// column captions ruled off, two requests a page (unit number right-aligned, the
// date as MM/dd/yyyy), "Page n of m" at the foot. Three requests fill two
// pages.
omreport::ReportTemplate requestsListTemplate();

// A small valid PNG image of the given colour.
QByteArray pngImage(const QColor &color, int width = 8, int height = 8);

}  // namespace omtest
