// Opening and running reports through the report manager, on the shipped
// templates imported into a new installation: rows of the earlier designer,
// the filter summary in the printout, labels and the designer's access. The
// filters themselves are tested on a report alone (test_report_filters). The main window's print commands that run
// these operations are tested with the window (tests/request/mainwindow).
#include "tests/reports/manager/ReportRunFixture.h"
#include "tests/support/report/omReportSamples.h"

#include "reports/manager/RBuilderInputBox.h"

#include "platform/report/devices/omFileDevices.h"
#include "platform/report/devices/omPdfDevice.h"
#include "platform/report/layout/omFontTable.h"
#include "platform/report/layout/omValueFormat.h"
#include "platform/report/model/omTemplateFormat.h"
#include "platform/report/view/omReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>

#include <limits>
#include <optional>

using namespace omtest;

namespace {

// Takes the place of the input dialog for as long as the object lives: the constructor registers
// it and the destructor clears the registration. It must therefore be created before the call that
// asks, and two of them must not overlap, because the first to go would unregister the other.
class AnsweringInputBox : public ReportInputBox {
public:
    AnsweringInputBox() { setReportInputBox(this); }
    ~AnsweringInputBox() override { setReportInputBox(nullptr); }
    // The question is recorded before value is overwritten, so asked keeps the default that the
    // caller offered. The answer is written even when cancel is set, so a caller has to go by the
    // returned bool and not by value.
    bool ask(QWidget *, const QString &caption, const QString &prompt, QString &value) override
    {
        asked << caption + u'|' + prompt + u'|' + value;
        value = answer;
        return !cancel;
    }
    QString answer;
    bool cancel = false;
    QStringList asked;
};

TEST_F(ReportRunTest, NewInstallationImportsTheShippedTemplates)
{
    for (const char *name : {"Requests List", "Requests Item"}) {
        EXPECT_EQ(reportValue(QLatin1String(name), "ReportGroup").toString(), QStringLiteral("Requests"));
        const QString definition = reportValue(QLatin1String(name), "fdDef").toString();
        QStringList warnings;
        const omreport::ReportTemplate t = omreport::readReportTemplate(definition, &warnings);
        EXPECT_EQ(t.name, QLatin1String(name));
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        // Comparing the whole text also catches a property that the reader drops without a
        // warning, because it would be missing when the template is written back.
        EXPECT_EQ(omreport::writeReportTemplate(t), definition) << "the shipped text is in the writer's own form";
    }
}

// The row of a shipped report is overwritten with text of the earlier designer. Running it shows
// the shipped template instead, and saving that over the row has to be confirmed: first answered
// with No, then with Yes.
TEST_F(ReportRunTest, EarlierDesignerRowsShowTheShippedReportAndAskBeforeTheyAreReplaced)
{
    exec("update Reports set fdDef = 'object ppReport1: TppReport' || char(13) || char(10) || '  Template.Format = "
         "ftASCII',"
         " Converted = 'Y' where ReportName = 'Requests List'");
    // The row was changed by SQL behind the builder's list, so the search runs again before the
    // report is opened.
    rb->RunSearch();
    // With no access setting the report opens with full access, "F", which is checked after the
    // run.
    rb->userAccessSetting = nullptr;
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    rb->RunReport();
    ASSERT_TRUE(rb->ppDesigner1->isVisible());
    EXPECT_EQ(rb->currentAccess(), QStringLiteral("F"));
    EXPECT_TRUE(rb->ppDesigner1->statusBar()->currentMessage().startsWith(
        QStringLiteral("This report was made with an earlier report designer")));
    // Text from a stored request shows that the shipped template ran over the data, and not merely
    // that the designer window opened.
    EXPECT_TRUE(previewText().contains(QStringLiteral("Ann replied one")));

    // Messages from opening and running are dropped here, so the count below covers the save
    // alone.
    messages.shown.clear();
    messages.answers = {omui::Button::No};
    EXPECT_FALSE(rb->ppDesigner1->save());
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(
        QStringLiteral("The report \"Requests List\" is stored as a template of the earlier report designer")))
        << messages.shown[0].text.toStdString();
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("will be lost")));
    EXPECT_TRUE(
        reportValue(QStringLiteral("Requests List"), "fdDef").toString().startsWith(QStringLiteral("object ppReport1")))
        << "declined: the stored row is left as it was";

    // The declined save left the designer open with the same template, so the second attempt needs
    // no new OpenReport. With Yes the row holds text that isTemplateText accepts.
    messages.answers = {omui::Button::Yes};
    EXPECT_TRUE(rb->ppDesigner1->save());
    EXPECT_TRUE(omreport::isTemplateText(reportValue(QStringLiteral("Requests List"), "fdDef").toString()));
}

// The counterpart of the test above: these names have no shipped report to fall back on, so the
// unreadable row ends in a message when it is opened, and running, printing and viewing all return
// false.
TEST_F(ReportRunTest, UnreadableRowsWithoutAShippedReportRunNothing)
{
    struct Case {
        const char *name;
        const char *definition;
        const char *message;
    };
    const Case cases[] = {
        {"Old Costs", "object ppReport1: TppReport",
         "This report was made with an earlier report designer and cannot be shown here."},
        {"Broken", "OrvaneReportTemplate 1\r\ndetail\r\n",
         "The report \"Broken\" cannot be read: line 2: the template ends inside"},
    };
    for (const Case &c : cases) {
        addReport(QLatin1String(c.name), QStringLiteral("Costs"), QLatin1String(c.definition));
        rb->RunSearch();
        messages.shown.clear();
        rb->OpenReport(QLatin1String(c.name), QStringLiteral("Costs"));
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        // Just the start is compared, so the wording that follows the line number and the reason
        // may vary.
        EXPECT_TRUE(messages.shown[0].text.startsWith(QLatin1String(c.message)))
            << messages.shown[0].text.toStdString();
        EXPECT_FALSE(rb->RunReport());
        EXPECT_FALSE(rb->ppDesigner1->isVisible());
        EXPECT_FALSE(rb->PrintReport(true));
        EXPECT_FALSE(rb->ViewReport());
        EXPECT_NE(rb->currentAccess(), QStringLiteral("F")) << "never an empty template with full access over the row";
    }
}

// The table's column is Requester, so "Requestor" names no field. If such a filter were skipped
// instead of stopping the run, the report would list the requests of everybody.
TEST_F(ReportRunTest, AFilterOnAFieldTheViewLacksStopsTheRun)
{
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    // Clearing first leaves the wrong filter as the one condition of the run.
    rb->ClearFilters();
    rb->FilterReport(QString(), QStringLiteral("Requestor"), soEqual, QStringLiteral("Ann Smith"), QString());
    rb->RunReport();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("cannot be filtered on \"Requestor\"")));
    // A null rendering means that no pages were laid out at all, which is stronger than an empty
    // report.
    EXPECT_EQ(rb->ppDesigner1->preview()->rendered(), nullptr) << "nobody's requests are printed";
}

TEST_F(ReportRunTest, OpenReportFindsRowsByNameAndGroupAndStartsNewOnes)
{
    // This second row shares its name with the shipped one but holds just the heading line, so its
    // definition has no data views. That difference lets the check on dataViews tell which row was
    // loaded.
    addReport(QStringLiteral("Requests List"), QStringLiteral("Archive"), QStringLiteral("OrvaneReportTemplate 1\r\n"));
    rb->RunSearch();
    rb->userAccessSetting = nullptr;
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("<All>"));
    EXPECT_EQ(rb->currentReportGroup(), QStringLiteral("Archive")) << "\"<All>\" looks up by name alone";
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    EXPECT_EQ(rb->currentReportGroup(), QStringLiteral("Requests"));
    // The group name alone could be right while the wrong template was loaded; data views exist
    // only in the shipped one of these two rows.
    EXPECT_FALSE(rb->ppReport1->definition().dataViews.empty());

    // A name no row holds (and no shipped report has) is said to be
    // missing and never runs as an empty page.
    messages.shown.clear();
    rb->OpenReport(QStringLiteral("Not Stored"), QStringLiteral("Requests"));
    EXPECT_EQ(messages.texts(), QStringList{"The report \"Not Stored\" of the group \"Requests\" is not in the "
                                            "Reports table. No report of that name is shipped with this program."});
    // The name asked for is kept on an otherwise empty definition, with access "N", so this blank
    // template does not come with the full access that a new report gets below.
    EXPECT_EQ(rb->ppReport1->definition().name, QStringLiteral("Not Stored"));
    EXPECT_TRUE(rb->ppReport1->definition().bands.empty());
    EXPECT_EQ(rb->currentAccess(), QStringLiteral("N"));
    EXPECT_FALSE(rb->RunReport());
    EXPECT_FALSE(rb->ppDesigner1->isVisible());
    // Empty name and group ask for a new report, unlike an unknown name: full access, a default
    // name and no filter summary left from earlier reports.
    rb->OpenReport(QString(), QString());
    EXPECT_EQ(rb->currentAccess(), QStringLiteral("F"));
    EXPECT_EQ(rb->ppReport1->definition().name, QStringLiteral("New Report"));
    EXPECT_TRUE(rb->reportParams().isEmpty());
}

// The run puts the summary into the caption of lblParams in the open definition. It takes one "~"
// off the end, so "a~~" becomes "a~", and shortens text that is too long.
TEST_F(ReportRunTest, RunReportShowsTheSummaryInTheParamsLabel)
{
    struct Case {
        QString params;
        QString shown;
    };
    // These 140 characters come out as the first 129 followed by three dots, 132 in all.
    const QString longText = QString(140, u'x');
    for (const Case &c : {Case{"Requester: Ann Smith~", "Requester: Ann Smith"}, Case{"a~~", "a~"},
                          Case{longText, QString(129, u'x') + QStringLiteral("...")}}) {
        // Opening again for each case loads the stored template, so the caption of the previous
        // case cannot pass for the result of this one. The override has to follow the opening and
        // precede the run.
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        rb->OverrideReportParams(c.params);
        rb->RunReport();
        QString caption;
        rb->ppReport1->definition().forEachObject([&caption](const omreport::ReportObject &o) {
            if (o.name == QLatin1String("lblParams"))
                caption = o.caption;
        });
        EXPECT_EQ(caption, c.shown);
        // The summary itself is changed too: reportParams returns the trimmed or shortened text
        // after the run, not the one that was handed in.
        EXPECT_EQ(rb->reportParams(), c.shown);
    }
    // Opens the report afresh, relabels it and returns the names of all objects that now read
    // "Changed", joined by commas. A call that hit two labels would show both names, and one that
    // hit none gives an empty string.
    const auto relabelled = [this](const char *label) {
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        rb->SetLabelCaption(QLatin1String(label), QStringLiteral("Changed"));
        QStringList names;
        rb->ppReport1->definition().forEachObject([&names](const omreport::ReportObject &o) {
            if (o.caption == QLatin1String("Changed"))
                names << o.name;
        });
        return names.join(u',');
    };
    // The argument may be a caption or a name. "Requested" is the caption of lblDateCaption, while
    // "priorityCAPTION" is the name lblPriorityCaption without its leading lbl.
    EXPECT_EQ(relabelled("Requested"), QStringLiteral("lblDateCaption")) << "by its caption";
    EXPECT_EQ(relabelled("requested"), QString()) << "captions compare with case";
    EXPECT_EQ(relabelled("priorityCAPTION"), QStringLiteral("lblPriorityCaption")) << "by its name, without case";
}

// The widest text a column of the database can hand a report, as the report
// prints it: as many of the widest letters as it holds, the longest number,
// a date in the object's format; empty for a column of unbounded text.
std::optional<QString> widestValue(const QString &declaredType, const omreport::ReportObject &o,
                                   const omreport::FontTable &fonts, int font)
{
    // Splits a declared type into its name, size and decimals: "varchar(50)" gives varchar and 50,
    // "numeric(10,2)" gives numeric, 10 and 2. A type without a size does not match and is
    // compared by its whole name.
    const QRegularExpressionMatch sized =
        QRegularExpression(QStringLiteral(R"(^(n?varchar|n?char|numeric)\((\d+)(?:,\s*(\d+))?\)$)"),
                           QRegularExpression::CaseInsensitiveOption)
            .match(declaredType);
    const QString type = sized.hasMatch() ? sized.captured(1).toLower() : declaredType.toLower();
    // The ending covers varchar, nvarchar, char and nchar alike.
    if (type.endsWith(QLatin1String("char"))) {
        QString widest;
        // Which of these letters is widest depends on the font, so they are measured in the
        // object's own font. The winner is repeated to the column's size, for example 50 times for
        // varchar(50).
        for (QChar c : QStringLiteral("@MWm%"))
            if (widest.isEmpty() || fonts.width(font, c) > fonts.width(font, widest))
                widest = c;
        return widest.repeated(sized.captured(2).toInt());
    }
    // A missing scale reads as 0, so numeric(6) and numeric(6,0) both give -999999; the minus sign
    // counts towards the width. A numeric with decimals is not handled here and reaches the
    // failure below.
    if (type == QLatin1String("numeric") && sized.captured(3).toInt() == 0)
        return omreport::formatValue(-QStringLiteral("9").repeated(sized.captured(2).toInt()).toLongLong(),
                                     o.displayFormat);
    // The smallest 64-bit value is the longest to print: a minus sign and 19 digits.
    if (type == QLatin1String("integer") || type == QLatin1String("int") || type == QLatin1String("bigint"))
        return omreport::formatValue(std::numeric_limits<qlonglong>::min(), o.displayFormat);
    // Day, month, hour, minute and second all have two digits here, so no part prints shorter than
    // it can be.
    if (type == QLatin1String("datetime"))
        return omreport::formatValue(QDateTime(QDate(2088, 12, 28), QTime(23, 58, 58)), o.displayFormat);
    // An unknown type fails the test, so a new column type has to be given its widest value here.
    // Its object is then still checked as if the text were unbounded.
    if (type != QLatin1String("text"))
        ADD_FAILURE() << "no widest value known for the type " << declaredType.toStdString();
    return std::nullopt;
}

// In every shipped template, a text whose column can hold more than its box
// shows wraps and stretches, so that no value is cut.
TEST_F(ReportRunTest, ShippedTextsWrapWhereTheirColumnsHoldMoreThanTheirBoxes)
{
    omdata::Query reports(seed.get());
    reports.setSql(QStringLiteral("select ReportName, fdDef from Reports"));
    reports.open();
    // Without this an empty table would let the loop, and with it the test, pass without checking
    // anything.
    ASSERT_GE(reports.recordCount(), 2);
    for (; !reports.eof(); reports.next()) {
        const omreport::ReportTemplate t = omreport::readReportTemplate(reports.field(1).value().toString());
        omreport::FontTable fonts;
        t.forEachObject([&](const omreport::ReportObject &o) {
            // Only objects that print the text of a column matter. Labels and other kinds are left
            // out, and returning from the lambda goes on to the next object.
            if (o.dataField.isEmpty() ||
                (o.kind != omreport::ObjectKind::DataText && o.kind != omreport::ObjectKind::Memo &&
                 o.kind != omreport::ObjectKind::RichText))
                return;
            // The pipeline CompanyInfo reads the table Defaults; any other is taken to read
            // Requests. A shipped template on a further table would need its own mapping here.
            const QString table = o.dataPipeline == QLatin1String("CompanyInfo") ? QStringLiteral("Defaults")
                                                                                 : QStringLiteral("Requests");
            omdata::Query columns(seed.get());
            columns.setSql(QStringLiteral("select type from pragma_table_info(:t) where name = :c"));
            columns.paramByName(QStringLiteral("t")).setValue(table);
            columns.paramByName(QStringLiteral("c")).setValue(o.dataField);
            columns.open();
            const std::string where = (t.name + u' ' + o.name).toStdString();
            // A data field that names no column ends up here. The assertion leaves just this call
            // of the lambda, so the remaining objects are still checked.
            ASSERT_FALSE(columns.isEmpty()) << where;
            const int font = fonts.add(o.font);
            const std::optional<QString> widest = widestValue(columns.field(0).value().toString(), o, fonts, font);
            // Text that fits on one line at its widest needs neither wrapping nor stretching. An
            // unbounded column has no widest value and always goes on to the checks.
            if (widest && fonts.width(font, *widest) <= o.width)
                return;
            EXPECT_TRUE(o.stretch) << where;
            // The wrap setting is required of DataText alone; for Memo and RichText the stretch is
            // enough.
            EXPECT_TRUE(o.wordWrap || o.kind != omreport::ObjectKind::DataText) << where;
        });
    }
}

// Long values print whole in the shipped reports, on screen and in the
// text export: each wrapped line follows the one before.
TEST_F(ReportRunTest, LongValuesPrintWholeInTheShippedReports)
{
    const QStringList values = {QStringLiteral("Main Boiler Feedwater Pump Assembly Number 3 East Wing"),
                                QStringLiteral("Alexandra Montgomery Fitzgerald Jr"),
                                QStringLiteral("Preventive Maintenance and Inspection Visit")};
    // The placeholders do not follow the order of the list: values[1] is the requester, values[0]
    // the unit and values[2] the service. The priority stands in the SQL itself and is therefore
    // added to the list when the printout is checked.
    exec("insert into Requests (Requester, DateRequested, Status, UnitName, Priority, Service, NotesText) values "
         "(:p0, '2024-03-06 08:00:00.000', 'Submitted', :p1, 'Emergency Within One Hour', :p2, 'Long unit')",
         {values[1], values[0], values[2]});
    for (const char *name : {"Requests List", "Requests Item"}) {
        SCOPED_TRACE(name);
        rb->OpenReport(QLatin1String(name), QStringLiteral("Requests"));
        rb->RunReport();
        const auto shown = rb->ppDesigner1->preview()->rendered();
        ASSERT_TRUE(shown);
        QStringList lines;
        for (const omreport::DisplayPage &page : shown->pages)
            for (const omreport::DisplayItem &i : page.items)
                if (i.kind == omreport::ItemKind::Text)
                    lines << i.text;
        // A wrapped value is laid out as several text items. Joined by single spaces it is found
        // again only if its lines follow each other directly and were broken between words.
        const QString printed = lines.join(u' ');
        for (const QString &value : values + QStringList{QStringLiteral("Emergency Within One Hour")})
            EXPECT_TRUE(printed.contains(value)) << value.toStdString() << "\n" << printed.toStdString();

        omreport::PrintJob job;
        job.fileName = tempFile(QStringLiteral("list.txt"));
        // The device gets the pages already rendered for the preview, not a new run, so each line
        // on screen can be looked for in the exported file.
        ASSERT_TRUE(omreport::createDevice(omreport::kTextFileDevice)->print(shown, job));
        const QString exported = QString::fromUtf8(readBytes(job.fileName));
        for (const QString &line : lines)
            EXPECT_TRUE(exported.contains(line)) << line.toStdString();
    }
}

TEST_F(ReportRunTest, RunLabelStartsAtThePositionAnswered)
{
    AnsweringInputBox input;
    struct Case {
        const char *answer;
        qlonglong skip;
    };
    // A number is taken as the position, also with blanks around it. A negative one becomes 0, and
    // text that is no number falls back to 1, the value offered in the question.
    for (const Case &c : {Case{"4", 4}, Case{"-3", 0}, Case{"first", 1}, Case{" 2 ", 2}}) {
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        input.answer = QLatin1String(c.answer);
        EXPECT_TRUE(rb->RunLabel());
        const omreport::Parameter *skip = rb->ppReport1->definition().parameter(QStringLiteral("ppSkip"));
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(skip->value.toLongLong(), c.skip) << c.answer;
        // The position is the single parameter of the definition, so opening the report again
        // leaves nothing behind from the previous answer.
        EXPECT_EQ(rb->ppReport1->definition().parameters.size(), 1u);
    }
    EXPECT_EQ(input.asked.first(), QStringLiteral("Label Printing|Starting Label Position Number:|1"));
    // The designer is closed so that the visibility check below speaks for the cancelled run and
    // not for the last one that succeeded.
    rb->ppDesigner1->close();
    input.cancel = true;
    rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
    // Cancelling is no failure: RunLabel returns true, but it shows nothing and sets no ppSkip.
    EXPECT_TRUE(rb->RunLabel());
    EXPECT_FALSE(rb->ppDesigner1->isVisible());
    EXPECT_EQ(rb->ppReport1->definition().parameter(QStringLiteral("ppSkip")), nullptr);
}

TEST_F(ReportRunTest, RunLabelRefusesAPositionBeyondTheLabelsOfAPage)
{
    AnsweringInputBox input;
    struct Case {
        const char *answer;
        qlonglong skip;
    };  // skip -1: refused
    // Three labels fit on a page here, so 3 is the last position accepted and 4 the first refused.
    // The last answer is the largest 32-bit int, where a check that adds to the position first
    // would overflow.
    for (const Case &c : {Case{"3", 3}, Case{"4", -1}, Case{"2147483647", -1}}) {
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        // The band is changed in the open definition, so this has to come after OpenReport, which
        // loads the stored one, and before RunLabel, which works out the labels of a page from it.
        omreport::Band &detail = *rb->ppReport1->definition().band(omreport::BandKind::Detail);
        detail.columns = 3;
        detail.height = 10000000;  // one row of three labels a page
        messages.shown.clear();
        input.answer = QLatin1String(c.answer);
        // The result is true for a refused position as well; the refusal shows in the message, the
        // missing ppSkip and the designer that stays hidden.
        EXPECT_TRUE(rb->RunLabel());
        const omreport::Parameter *skip = rb->ppReport1->definition().parameter(QStringLiteral("ppSkip"));
        if (c.skip < 0) {
            EXPECT_EQ(skip, nullptr) << c.answer;
            ASSERT_EQ(messages.shown.size(), 1) << c.answer;
            EXPECT_EQ(messages.shown[0].text,
                      QStringLiteral("The starting label position can be at most 3, the labels of one page."));
            EXPECT_FALSE(rb->ppDesigner1->isVisible());
        } else {
            ASSERT_NE(skip, nullptr) << c.answer;
            EXPECT_EQ(skip->value.toLongLong(), c.skip);
            EXPECT_TRUE(messages.shown.isEmpty());
        }
        rb->ppDesigner1->close();
    }
}

TEST_F(ReportRunTest, PrintReportGoesToThePrinterAndViewReportToAPreview)
{
    // Printing is tried just where no printer is installed, so running the tests puts nothing on
    // paper. Answering the message with No still makes PrintReport return true.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        messages.answers = {omui::Button::No};
        rb->OpenReport(QStringLiteral("Requests List"), QStringLiteral("Requests"));
        EXPECT_TRUE(rb->PrintReport(true));
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("No printer is installed")));
    }
    rb->OpenReport(QStringLiteral("Requests Item"), QStringLiteral("Requests"));
    EXPECT_TRUE(rb->ViewReport());
    omreport::ReportPreview *preview = nullptr;
    // The preview opens as a window of its own and ViewReport does not return it, so it is looked
    // up among the application's top-level windows; hidden ones are passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<omreport::ReportPreview *>(w); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->report(), rb->ppReport1);
    EXPECT_GE(preview->rendered()->pageCount(), 2) << "every request, unfiltered";
}

TEST_F(ReportRunTest, DesignerSavesWithFullAccessAndRemembersThePrinter)
{
    rb->userAccessSetting = nullptr;
    rb->OpenReport(QStringLiteral("Requests Item"), QStringLiteral("Requests"));
    rb->RunReport();
    ASSERT_TRUE(rb->ppDesigner1->pageTabsShown());
    rb->ppReport1->definition().printer.printerName = QStringLiteral("Office Laser");
    ASSERT_TRUE(rb->ppDesigner1->save());
    EXPECT_TRUE(reportValue(QStringLiteral("Requests Item"), "fdDef")
                    .toString()
                    .contains(QStringLiteral("PrinterName = 'Office Laser'")));
    rb->ppDesigner1->close();
    EXPECT_EQ(rb->printerChosen(), QStringLiteral("Office Laser"));

    // The stored printer is put back to Default, so the name found after the next opening can only
    // come from the builder's memory. The doubled quotes are single quotes inside SQL text.
    exec("update Reports set fdDef = replace(fdDef, 'PrinterName = ''Office Laser''', 'PrinterName = ''Default''')");
    rb->RunSearch();
    rb->OpenReport(QStringLiteral("Requests Item"), QStringLiteral("Requests"));
    EXPECT_EQ(rb->ppReport1->definition().printer.printerName, QStringLiteral("Office Laser"));
}

}  // namespace
