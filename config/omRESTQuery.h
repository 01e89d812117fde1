#pragma once
// One REST request with its response, sent through the data module's shared
// REST client. After each request a JSON array answer is turned into rows of
// an attached dataset: a paged answer is unwrapped, a dataset with a single
// placeholder field gets one text field per member, and date-time members
// are rewritten into one ISO 8601 form.
#include "platform/net/omRestClient.h"
#include "platform/net/omRestDataSet.h"

#include <QDateTime>
#include <QObject>

#include <memory>

// A response whose content can be replaced after it arrived.
class TkrnRESTResponse : public omnet::RestResponse {
public:
    // Replaces the content, drops the parsed JSON value and tells the observer.
    void OverrideContent(const QString &content);
};

class TRESTQuery : public QObject {
    Q_OBJECT
public:
    // Fails when the data module does not exist. Points the module's REST
    // client at the OM server address of the settings.
    explicit TRESTQuery(QObject *owner = nullptr);
    ~TRESTQuery() override;

    omnet::RestClient *RESTClient() const { return F_RESTClient; }
    void setRESTClient(omnet::RestClient *client);
    omnet::RestRequest *RESTRequest() const { return F_RESTRequest.get(); }
    TkrnRESTResponse *RESTResponse() const { return F_RESTResponse.get(); }
    omnet::RestDataSet *DataSet() const { return F_DataSet; }
    void setDataSet(omnet::RestDataSet *dataSet) { F_DataSet = dataSet; }
    QString Resource() const;
    void setResource(const QString &resource);
    QString ResponceContent() const;
    omnet::RestMethod SelectMethod() const { return F_SelectMethod; }
    void setSelectMethod(omnet::RestMethod method) { F_SelectMethod = method; }
    int PageNumber() const { return F_PageNumber; }

    // Sends the request synchronously; failures throw.
    void Execute();

private:
    void RESTRequestAfterExecute();

    omnet::RestClient *F_RESTClient = nullptr;
    std::unique_ptr<omnet::RestRequest> F_RESTRequest;
    std::unique_ptr<TkrnRESTResponse> F_RESTResponse;
    std::unique_ptr<omnet::RestDataSetAdapter> F_DataSetAdapter;
    omnet::RestDataSet *F_DataSet = nullptr;
    omnet::RestMethod F_SelectMethod = omnet::RestMethod::Post;
    int F_PageNumber = 0;
};

// Throws std::runtime_error carrying the message when the condition is false.
void Check(bool condition, const QString &message);
// Parses an ISO date-time text ("yyyy-mm-dd", with " " or "T" and a time,
// optional milliseconds and zone); fails through Check otherwise.
QDateTime ISOStrToDateTime(const QString &text);
// True when the text parses as a JSON value.
bool IsValidJSON(const QString &text);
