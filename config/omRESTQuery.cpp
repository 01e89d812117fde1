/*
 * Sends a REST request and loads a JSON array answer into the attached dataset. Execute detaches
 * the adapter and runs the request; RESTRequestAfterExecute, registered as a callback by the
 * constructor, then unwraps the JSON, normalises its dates and attaches the adapter again. Each
 * query starts on the REST client of dmOmBase, so the base URL set by one constructor is also seen
 * by other queries on that client.
 */
#include "config/omRESTQuery.h"

#include "config/omConfigDM.h"

#include "common/omGlobals.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

using Json = nlohmann::ordered_json;

void TkrnRESTResponse::OverrideContent(const QString &content)
{
    setContent(content.toUtf8());
}

void Check(bool condition, const QString &message)
{
    if (!condition)
        throw std::runtime_error(message.toStdString());
}

QDateTime ISOStrToDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const omIsoFormatSettings &iso = IsoFormatSettings;
    // fromString accepts a format only when the whole text matches it, so a text without
    // milliseconds falls through to the next format, down to the bare date.
    for (const QString &format : {iso.LongDateFormat + QStringLiteral(".zzz"), iso.LongDateFormat,
                                  iso.ShortDateFormat + u' ' + iso.ShortTimeFormat, iso.ShortDateFormat}) {
        const QDateTime result = QDateTime::fromString(t, format);
        if (result.isValid())
            return result;
    }
    // The "T" form with an optional zone: the clock time is kept as written.
    const QDateTime result = QDateTime::fromString(t, Qt::ISODateWithMs);
    Check(result.isValid(), QStringLiteral("Date time conversion error. Value:") + text);
    // Rebuilding from date and time alone drops the zone without converting:
    // 2024-03-01T10:00:00+02:00 gives 10:00, not 08:00.
    return QDateTime(result.date(), result.time());
}

bool IsValidJSON(const QString &text)
{
    return Json::accept(text.toStdString());
}

TRESTQuery::TRESTQuery(QObject *owner) : QObject(owner)
{
    Check(dmOmBase != nullptr, QStringLiteral("dmOmBase is not created"));
    F_RESTRequest = std::make_unique<omnet::RestRequest>();
    F_RESTResponse = std::make_unique<TkrnRESTResponse>();
    F_DataSetAdapter = std::make_unique<omnet::RestDataSetAdapter>();
    F_RESTRequest->setResponse(F_RESTResponse.get());
    F_RESTRequest->setAfterExecute([this] { RESTRequestAfterExecute(); });
    dmOmBase->RESTClient.setBaseUrl(GlobalRecord.OMSrvBaseUrl.trimmed());
    setRESTClient(&dmOmBase->RESTClient);
}

TRESTQuery::~TRESTQuery()
{
    F_DataSetAdapter.reset();  // lets go of the response before it goes
}

void TRESTQuery::setRESTClient(omnet::RestClient *client)
{
    F_RESTClient = client;
    Check(F_RESTRequest != nullptr, QStringLiteral("F_RESTRequest = Nil"));
    F_RESTRequest->setClient(client);
}

QString TRESTQuery::Resource() const
{
    return F_RESTRequest->resource();
}

void TRESTQuery::setResource(const QString &resource)
{
    F_RESTRequest->setResource(resource);
}

QString TRESTQuery::ResponceContent() const
{
    return F_RESTResponse->content();
}

void TRESTQuery::Execute()
{
    Check(!dmOmBase->RESTClient.baseUrl().trimmed().isEmpty(), QStringLiteral("RESTClient.BaseUrl is Empty."));
    F_RESTRequest->setMethod(F_SelectMethod);
    F_RESTRequest->setResponse(F_RESTResponse.get());
    // From here the adapter stays inactive and without a response unless the answer is a non-empty
    // JSON array, for which RESTRequestAfterExecute attaches it again.
    F_DataSetAdapter->setActive(false);
    F_DataSetAdapter->setResponse(nullptr);
    F_RESTRequest->execute();
}

namespace {

QString memberText(const Json &member)
{
    // dump() would put quotes round a string, so strings are taken as they are. A JSON null
    // becomes the text "null", which ISOStrToDateTime rejects.
    return member.is_string() ? QString::fromStdString(member.get<std::string>())
                              : QString::fromStdString(member.dump());
}

const Json &firstElement(const Json &array)
{
    // Calling front() on an empty JSON array is undefined, so that case becomes an exception.
    if (array.empty())
        throw std::out_of_range("List index out of bounds (0)");
    return array.front();
}

}  // namespace

void TRESTQuery::RESTRequestAfterExecute()
{
    Check(F_RESTResponse != nullptr, QStringLiteral("F_RESTResponse not assigned"));
    if (!IsValidJSON(F_RESTResponse->content()) || !F_DataSet)
        return;
    Json &ja = F_RESTResponse->jsonValue();
    if (!ja.is_array())
        return;
    if (ja.empty())
        return;
    // -1 stands for an answer without a page number. The early returns above leave the previous
    // number in place.
    F_PageNumber = -1;

    Json *data = &ja;
    // A paged answer holds two arrays, as in [[{"page":2}],[{"id":7},{"id":8}]]: PageNumber
    // becomes 2 and only the second array supplies rows.
    const bool paged = ja.front().is_array();
    if (paged) {
        Check(ja.size() == 2, QStringLiteral("Responce JSON array should have 2 Arrays in it"));
        const Json &pageInfo = firstElement(ja.front());
        if (pageInfo.is_object() && pageInfo.contains("page") && pageInfo.at("page").is_number_integer())
            F_PageNumber = pageInfo.at("page").get<int>();
        data = &ja.at(1);
    }

    // The new fields come from the first row alone, so a member that appears only in later rows
    // gets none. With the fields added, the next answer takes the other branch for as long as the
    // dataset keeps them.
    if (F_DataSet->fieldCount() == 1) {
        const Json &first = firstElement(*data);
        if (first.is_object())
            for (const auto &member : first.items())
                F_DataSet->addField({QString::fromStdString(member.key()), omnet::FieldType::WideString, 25});
    } else {
        for (Json &object : *data) {
            if (!object.is_object())
                continue;
            for (int f = 0; f < F_DataSet->fieldCount(); ++f) {
                const omnet::FieldDef &field = F_DataSet->field(f);
                if (!omnet::RestDataSet::isDateTimeType(field.type))
                    continue;
                const std::string key = field.name.toStdString();
                // One row without a date-time member fails the whole load.
                Check(object.contains(key), field.name + QStringLiteral(" not found in ") + F_DataSet->name());
                const QDateTime value = ISOStrToDateTime(memberText(object.at(key)));
                object.erase(key);
                // The Z is literal text and no conversion to UTC takes place: 2024-03-01T10:00:00
                // becomes 2024-03-01T10:00:00.000Z.
                object[key] = value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")).toStdString();
            }
        }
    }

    // OverrideContent drops the parsed value that data points into, so the rows are dumped to text
    // first and data must not be used afterwards. An unpaged answer keeps its rewritten dates in
    // the parsed value itself.
    if (paged)
        F_RESTResponse->OverrideContent(QString::fromStdString(data->dump()));
    F_DataSetAdapter->setActive(false);
    F_DataSetAdapter->setResponse(F_RESTResponse.get());
    F_DataSetAdapter->setDataSet(F_DataSet);
    F_DataSetAdapter->setActive(true);
}
