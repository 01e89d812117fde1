#pragma once
// A report ready to print: its template, the connection its data views run
// on, the pipelines a program supplies, and the settings of the next print
// (device, dialog, output file). Printing runs the data views, lays the
// report out once and hands the pages to the device.
#include "platform/report/data/omDataViewQuery.h"
#include "platform/report/devices/omReportDevice.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace omreport {

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    ReportTemplate &definition() { return m_definition; }
    const ReportTemplate &definition() const { return m_definition; }
    void setDefinition(const ReportTemplate &definition);

    void setConnection(omdata::Connection *connection) { m_connection = connection; }
    omdata::Connection *connection() const { return m_connection; }
    // A pipeline of the program's own, by the name templates use (not owned).
    void addPipeline(const QString &name, const Pipeline *pipeline);

    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString &device) { m_deviceType = device; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    // The file that file devices write (and the printer, when it prints to a file).
    QString outputFileName() const { return m_outputFileName; }
    void setOutputFileName(const QString &file) { m_outputFileName = file; }
    bool printToFile() const { return m_printToFile; }
    void setPrintToFile(bool on) { m_printToFile = on; }
    // The widget the device's dialogs belong to, held as a plain object:
    // only the devices that show dialogs (report/view) need widgets.
    QObject *dialogParent() const { return m_dialogParent; }
    void setDialogParent(QObject *parent) { m_dialogParent = parent; }
    // The default font of HTML text (the rich text object's own font when
    // the name is empty or the size 0).
    void setRichTextFont(const QString &name, double size)
    {
        m_richTextFont = name;
        m_richTextFontSize = size;
    }

    // Code that changes the template in place, outside the designer (a
    // print command's filters and captions), says so here, so that every view
    // of the template shows the change.
    void notifyEdited() { emit definitionEdited(); }

    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }

    // Runs the data views and lays the report out; the result stays until
    // the next run or reset(). Throws DataViewError.
    std::shared_ptr<const RenderedReport> run();
    std::shared_ptr<const RenderedReport> lastRun() const { return m_lastRun; }
    // The data view of the main pipeline in the last run (nullptr before one).
    DataViewQuery *mainRows() const;
    // Forgets the last run, so that the next print reads the data again.
    void reset();

    // Runs the report and sends it to the device; false when the user
    // cancelled. Throws DataViewError or DeviceError. A device that writes
    // page by page is handed the pages one at a time when no earlier run is
    // kept, and this run is then not kept either.
    bool print();

signals:
    void definitionChanged();  // another template (setDefinition)
    void definitionEdited();   // the same template changed in place (notifyEdited)

private:
    // Runs the data views (kept as the last run's) into m_pipelines.
    void runDataViews();
    // The options of a layout that starts now.
    LayoutOptions layoutOptions() const;

    ReportTemplate m_definition;
    QPointer<omdata::Connection> m_connection;
    std::vector<std::pair<QString, const Pipeline *>> m_programPipelines;
    QString m_deviceType = kScreenDevice;
    bool m_showPrintDialog = true;
    QString m_outputFileName;
    bool m_printToFile = false;
    QPointer<QObject> m_dialogParent;
    QString m_richTextFont;
    double m_richTextFontSize = 0;
    bool m_modified = false;
    struct RunView {
        QString name;
        std::unique_ptr<DataViewQuery> rows;
    };
    std::vector<RunView> m_views;
    Pipelines m_pipelines;  // of m_views and the program's pipelines
    std::shared_ptr<const RenderedReport> m_lastRun;
};

}  // namespace omreport
